package com.kavlorsys.core.positioning.platform;

import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The platform side of location input on this machine: what the library calls to start and stop beacon
 * scanning, to read the service state and to hand over the geofences the platform should watch. There is
 * no scanner here; it records each call and answers the state a test sets. The library calls it from its
 * own threads.
 */
public class PlatformLocationSupplier {
  private final Object lock = new Object();
  private PositioningServiceState state = PositioningServiceState.PositioningServiceOK;
  private int starts;
  private int stops;
  private final List<List<?>> registrations = new ArrayList<>();

  public void start() {
    synchronized (lock) {
      starts++;
    }
  }

  public void stop() {
    synchronized (lock) {
      stops++;
    }
  }

  public PositioningServiceState getState() {
    synchronized (lock) {
      return state;
    }
  }

  /** From now on the platform watches exactly these geofence service events' regions. */
  public void registerGeofenceEventsToGoogle(List<?> events) {
    synchronized (lock) {
      registrations.add(Collections.unmodifiableList(new ArrayList<>(events)));
    }
  }

  public void setState(PositioningServiceState newState) {
    synchronized (lock) {
      state = newState;
    }
  }

  public int getStartCount() {
    synchronized (lock) {
      return starts;
    }
  }

  public int getStopCount() {
    synchronized (lock) {
      return stops;
    }
  }

  /** Every list handed over, oldest first; the last one is what the platform watches. */
  public List<List<?>> getRegistrations() {
    synchronized (lock) {
      return new ArrayList<>(registrations);
    }
  }
}
