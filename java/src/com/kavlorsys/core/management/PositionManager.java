package com.kavlorsys.core.management;

import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import java.util.List;

/** The library's position manager as the app sees it: its listeners. */
public interface PositionManager {
    /** What the position manager tells its listeners, on a library thread. */
    interface Listener {
        void onPositionManagerCalculatedLocation(CalculatedLocation location);

        void onPositionManagerDetectedPositionLevelChange(Level level);

        void onPositionManagerPositionIsFading();

        void onPositionManagerPositionIsLost();

        void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state);
    }

    /** A listener that also hears the raw locations and the beacons chosen for them. */
    interface DebugListener extends Listener {
        void onRawLocationCalculated(Location location);

        /** DisplayBeacon objects in the position engine's order. */
        void onChosenBeacons(List<?> beacons);
    }
}
