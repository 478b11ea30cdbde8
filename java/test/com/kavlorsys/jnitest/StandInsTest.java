package com.kavlorsys.jnitest;

import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.augmentedreality.ARControllerState;
import com.kavlorsys.core.augmentedreality.model.ARCameraTransform;
import com.kavlorsys.core.augmentedreality.model.ARTrackingState;
import com.kavlorsys.core.pathfinding.model.LiveDirectionMessageType;
import com.kavlorsys.core.pathfinding.model.LiveDirectionType;
import com.kavlorsys.core.pathfinding.model.PathDirectionType;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import org.junit.BeforeClass;
import org.junit.Test;

/** The Java classes, constructors, factories, fields and callbacks that the natives look up. */
public class StandInsTest {
    private static final int METHOD = 0;
    private static final int STATIC = 1;
    private static final int FIELD = 2;
    private static final String HANDLE = "(Lcom/kavlorsys/core/util/CppSharedPtr;)V";
    private static final String CORE = "com/kavlorsys/core/";

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    private static String factory(String classPath) {
        return "(I)L" + CORE + classPath + ";";
    }

    @Test
    public void everyLookedUpMemberExists() {
        String[] handleClasses = {"positioning/model/Location", "positioning/model/CalculatedLocation",
            "positioning/model/ARLocation", "geojson/Feature", "poi/models/Poi", "poi/models/PoiContainer",
            "poi/models/PoiGroup", "geofence/Geofence", "geofence/GeofenceEvent", "management/models/MappedBeacon",
            "pathfinding/model/GraphNode", "pathfinding/model/PathNode", "pathfinding/model/Path",
            "pathfinding/model/PathDirection", "pathfinding/model/LiveDirection", "pathfinding/session/PathSession",
            "augmentedreality/model/ARPath", "augmentedreality/model/ARPathNode", "management/models/Level"};
        for (String classPath : handleClasses) {
            assertTrue(classPath, InputProbe.hasMember0(CORE + classPath, "<init>", HANDLE, METHOD));
        }
        Object[][] members = {
            {"positioning/model/LocationAware", "cppSharedPtr", "Lcom/kavlorsys/core/util/CppSharedPtr;", FIELD},
            {"pathfinding/model/PathDirectionType", "valueOf", factory("pathfinding/model/PathDirectionType"), STATIC},
            {"pathfinding/model/LiveDirectionType", "valueOf", factory("pathfinding/model/LiveDirectionType"), STATIC},
            {"pathfinding/model/LiveDirectionMessageType", "valueOf",
                factory("pathfinding/model/LiveDirectionMessageType"), STATIC},
            {"pathfinding/session/PathSessionState", "getStateFromOrdinal",
                factory("pathfinding/session/PathSessionState"), STATIC},
            {"augmentedreality/ARControllerState", "getStateFromOrdinal", factory("augmentedreality/ARControllerState"),
                STATIC},
            {"augmentedreality/model/ARTrackingState", "getStateFromOrdinal",
                factory("augmentedreality/model/ARTrackingState"), STATIC},
            {"augmentedreality/model/ARTrackingStateReason", "getStateFromOrdinal",
                factory("augmentedreality/model/ARTrackingStateReason"), STATIC},
            {"augmentedreality/model/ARCameraTransform", "<init>", "(DDDDDDDDDDDDDDDD)V", METHOD},
            {"augmentedreality/model/ARCameraTransform", "get", "(II)D", METHOD},
            {"augmentedreality/model/ARCameraTransform", "getPitchCompensatedYaw", "()D", METHOD},
            {"positioning/model/DisplayBeacon", "<init>", "(DDIDD)V", METHOD},
            {"management/PositionManager$DebugListener", "onRawLocationCalculated",
                "(Lcom/kavlorsys/core/positioning/model/Location;)V", METHOD},
            {"management/PositionManager$DebugListener", "onChosenBeacons", "(Ljava/util/List;)V", METHOD},
            {"geometry/GeoCircle", "<init>", "(DDD)V", METHOD},
            {"geofence/GeofenceServiceEvent", "<init>",
                "(Ljava/lang/String;Lcom/kavlorsys/core/geometry/GeoCircle;ILjava/lang/Long;)V", METHOD},
            {"geofence/GeofenceServiceEvent", "id", "Ljava/lang/String;", FIELD},
            {"geofence/GeofenceServiceEvent", "geoCircle", "Lcom/kavlorsys/core/geometry/GeoCircle;", FIELD},
            {"geofence/GeofenceServiceEvent", "eventType", "I", FIELD},
            {"positioning/internal/RawBeaconData", "major", "S", FIELD},
            {"positioning/internal/RawBeaconData", "minor", "S", FIELD},
            {"positioning/internal/RawBeaconData", "uuid", "Ljava/lang/String;", FIELD},
            {"positioning/internal/RawBeaconData", "rssi", "I", FIELD},
            {"positioning/internal/RawBeaconData", "advertisementData", "Ljava/util/Map;", FIELD},
            {"positioning/internal/RawBeaconData", "timestamp", "J", FIELD},
            {"pathfinding/session/PathSessionListener", "onPathSessionCalculatedPath",
                "(Lcom/kavlorsys/core/pathfinding/session/PathSession;Lcom/kavlorsys/core/pathfinding/model/Path;)V",
                METHOD},
            {"pathfinding/session/PathSessionListener", "onPathSessionCalculatedLiveDirection",
                "(Lcom/kavlorsys/core/pathfinding/session/PathSession;"
                    + "Lcom/kavlorsys/core/pathfinding/model/LiveDirection;)V", METHOD},
            {"pathfinding/session/PathSessionListener", "onPathSessionUpdatedState",
                "(Lcom/kavlorsys/core/pathfinding/session/PathSession;"
                    + "Lcom/kavlorsys/core/pathfinding/session/PathSessionState;)V", METHOD},
            {"geofence/GeofenceManagerListener", "onGeofenceManagerGeofenceEvent",
                "(Lcom/kavlorsys/core/geofence/GeofenceEvent;)V", METHOD},
            {"augmentedreality/ARControllerListener", "onARControllerChangedState",
                "(Lcom/kavlorsys/core/augmentedreality/ARControllerState;)V", METHOD},
            {"augmentedreality/ARControllerListener", "onARControllerChangedReadyState", "(Z)V", METHOD},
            {"augmentedreality/ARControllerListener", "onARControllerUpdatedPath",
                "(Lcom/kavlorsys/core/augmentedreality/model/ARPath;)V", METHOD},
            {"augmentedreality/ARControllerListener", "onARControllerUpdatedPathSessionState",
                "(Lcom/kavlorsys/core/pathfinding/session/PathSessionState;)V", METHOD},
        };
        for (Object[] m : members) {
            assertTrue(m[0] + "." + m[1] + " " + m[2],
                    InputProbe.hasMember0(CORE + m[0], (String) m[1], (String) m[2], (Integer) m[3]));
        }
    }

    @Test
    public void enumFactoriesGiveTheLibrarysValues() {
        assertSame(PathDirectionType.NONE, PathDirectionType.valueOf(-1));
        assertSame(PathDirectionType.DESTINATION, PathDirectionType.valueOf(11));
        assertSame(PathDirectionType.TURN_BACK, PathDirectionType.valueOf(12));
        assertSame("codes 4 to 6 are never given", PathDirectionType.NONE, PathDirectionType.valueOf(4));
        assertSame(LiveDirectionType.FAILED, LiveDirectionType.valueOf(4));
        assertSame(LiveDirectionType.CONTINUE, LiveDirectionType.valueOf(5));
        assertSame(LiveDirectionMessageType.KEEP_MOVING_TO_CALIBRATE, LiveDirectionMessageType.valueOf(19));
        assertSame(LiveDirectionMessageType.DESTINATION, LiveDirectionMessageType.valueOf(13));
        assertSame(PathSessionState.FAILED, PathSessionState.getStateFromOrdinal(5));
        assertSame(PathSessionState.CREATED, PathSessionState.getStateFromOrdinal(-1));
        assertSame(ARControllerState.STARTED, ARControllerState.getStateFromOrdinal(1));
        assertSame("2 marks a tracked pose", ARTrackingState.NORMAL, ARTrackingState.getStateFromOrdinal(2));
    }

    @Test
    public void cameraTransformReadsTheMatrixRowByRow() {
        double c = Math.cos(0.5);
        double s = Math.sin(0.5);
        // Turned about the session's vertical axis (y up).
        ARCameraTransform yawed = new ARCameraTransform(c, 0, s, 1.5, 0, 1, 0, -2, -s, 0, c, 3, 0, 0, 0, 1);
        assertTrue(yawed.get(0, 3) == 1.5 && yawed.get(3, 3) == 1);
        assertTrue(yawed.getXPosition() == 1.5 && yawed.getYPosition() == -2 && yawed.getZPosition() == 3);
        assertTrue(Math.abs(yawed.getYaw() - 0.5) < 1e-12);
        assertTrue(Math.abs(yawed.getPitch()) < 1e-12 && Math.abs(yawed.getRoll()) < 1e-12);
    }
}
