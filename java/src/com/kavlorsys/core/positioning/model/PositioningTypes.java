package com.kavlorsys.core.positioning.model;

/** The positioning types shared with the library. */
public final class PositioningTypes {
  private PositioningTypes() {}

  /** The library's marker of a real value that is not set, -999999. */
  public static native float getInvalidFloat();

  /** The library's marker of an integer that is not set, -999999. */
  public static native int getInvalidInteger();

  /** The state of the platform's positioning service; the ordinals are the library's values. */
  public enum PositioningServiceState {
    PositioningServiceUnknown,
    PositioningServiceNotAuthorised,
    PositioningServiceNoBluetooth,
    PositioningServiceUnsupportedHardware,
    PositioningServiceNotStarted,
    PositioningServiceError,
    PositioningServiceOK,
  }
}
