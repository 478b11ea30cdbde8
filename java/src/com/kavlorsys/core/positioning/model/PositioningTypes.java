package com.kavlorsys.core.positioning.model;

/** The positioning types shared with the library. */
public final class PositioningTypes {
  private PositioningTypes() {}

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
