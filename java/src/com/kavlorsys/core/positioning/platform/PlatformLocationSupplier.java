package com.kavlorsys.core.positioning.platform;

import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The platform side of location input on this machine: what the library calls to start and stop beacon
 * scanning, to read the service state and to hand over the geofences the platform should watch. There is
 * no scanner here; it records each call and answers the state a test sets.
 */
public class PlatformLocationSupplier extends SwitchedPlatformSupplier {
    private PositioningServiceState state = PositioningServiceState.PositioningServiceOK;
    private final List<List<?>> registrations = new ArrayList<>();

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

    /** Every list handed over, oldest first; the last one is what the platform watches. */
    public List<List<?>> getRegistrations() {
        synchronized (lock) {
            return new ArrayList<>(registrations);
        }
    }
}
