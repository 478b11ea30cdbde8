package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.internal.PositionManagerImpl;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.DisplayBeacon;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/** The position manager's natives and its listener wrapper, on the core object's real manager. */
public class PositionManagerTest {
    private static final List<String> ORDINARY = Arrays.asList("location", "state", "level", "level", "fading",
            "lost");

    private CppSharedPtr core;
    private CppSharedPtr managerHandle;
    private PositionManagerImpl manager;

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Before
    public void makeManager() {
        RecordingKavlor kavlor = new RecordingKavlor();
        core = kavlor.createCppKavlorObject0(new KavlorParams());
        managerHandle = kavlor.getCppPositionManager0(core);
        assertNotNull(managerHandle);
        manager = new PositionManagerImpl(managerHandle);
    }

    private void announceEverything(int beacons) {
        int[][] events = {{0, 0}, {1, 6}, {2, 2}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, beacons}};
        for (int[] event : events) InputProbe.advertisePosition0(managerHandle, event[0], event[1]);
        assertTrue(NativeProbe.drainGlobalQueue0());
    }

    @Test
    public void eventsReachJavaOnALibraryThreadInOrder() {
        RecordingPositionListener plain = new RecordingPositionListener();
        RecordingPositionListener.Debug debug = new RecordingPositionListener.Debug();
        CppSharedPtr plainHandle = manager.addListener(plain);
        CppSharedPtr debugHandle = manager.addListener(debug);
        announceEverything(3);
        InputProbe.advertisePosition0(managerHandle, 7, 0);
        assertTrue(NativeProbe.drainGlobalQueue0());

        assertEquals("no debug callbacks for an ordinary listener", ORDINARY, plain.calls());
        assertEquals(Arrays.asList("location", "state", "level", "level", "fading", "lost", "raw", "beacons",
                "beacons"), debug.calls());
        assertNotSame(Thread.currentThread(), plain.threads.get(0));

        CalculatedLocation location = (CalculatedLocation) plain.argument(0);
        assertEquals(47.5, location.getLat(), 0.0);
        assertEquals(2, location.getState());
        assertEquals(3.5, location.getAccuracy(), 0.0);
        assertEquals(1766800000123L, location.getTimestamp());
        assertSame(PositioningServiceState.PositioningServiceOK, plain.argument(1));
        assertEquals(2, InputProbe.levelIndexOf0(((Level) plain.argument(2)).getCppSharedPtr()));
        assertNull("an empty level arrives as a Level without a handle", ((Level) plain.argument(3)).getCppSharedPtr());
        assertEquals(19.3, ((Location) debug.argument(6)).getLon(), 0.0);

        List<?> chosen = (List<?>) debug.argument(7);
        assertEquals(3, chosen.size());
        DisplayBeacon third = (DisplayBeacon) chosen.get(2);
        assertEquals(2.0, third.x, 0.0);
        assertEquals(-2.0, third.y, 0.0);
        assertEquals(2, third.levelIndex);
        assertEquals(3.0, third.distance, 0.0);
        assertEquals("the distance twice", 3.0, third.displayDistance, 0.0);
        assertTrue(((List<?>) debug.argument(8)).isEmpty());
        assertNotNull(plainHandle);
        assertNotNull(debugHandle);
    }

    @Test
    public void tenThousandChosenBeaconsCrossInOneCallback() {
        RecordingPositionListener.Debug debug = new RecordingPositionListener.Debug();
        CppSharedPtr handle = manager.addListener(debug);
        InputProbe.advertisePosition0(managerHandle, 7, 10000);
        assertTrue(NativeProbe.drainGlobalQueue0());
        List<?> chosen = (List<?>) debug.argument(0);
        assertEquals(10000, chosen.size());
        assertEquals(9999.0, ((DisplayBeacon) chosen.get(9999)).x, 0.0);
        assertNotNull(handle);
    }

    @Test
    public void removedAndReleasedListenersHearNothingMore() throws Exception {
        RecordingPositionListener removed = new RecordingPositionListener();
        RecordingPositionListener released = new RecordingPositionListener();
        CppSharedPtr removedHandle = manager.addListener(removed);
        CppSharedPtr releasedHandle = manager.addListener(released);
        manager.removeListener(removedHandle);
        manager.removeListener(removedHandle);
        manager.removeListener(NativeProbe.lendCounted0(3));
        manager.removeListener(null);
        InputProbe.advertisePosition0(managerHandle, 4, 0);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertTrue(removed.calls().isEmpty());
        assertEquals(Arrays.asList("fading"), released.calls());

        releasedHandle = null;
        assertTrue("a released wrapper is skipped", Conditions.collectUntil(() -> {
            int before = released.calls().size();
            InputProbe.advertisePosition0(managerHandle, 5, 0);
            NativeProbe.drainGlobalQueue0();
            return released.calls().size() == before;
        }));
        assertNull(releasedHandle);
    }

    @Test
    public void aThrowingListenerDoesNotStopTheOthers() {
        RecordingPositionListener thrower = new RecordingPositionListener() {
            @Override
            public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
                super.onPositionManagerCalculatedLocation(location);
                throw new IllegalStateException("listener failed");
            }
        };
        RecordingPositionListener after = new RecordingPositionListener();
        CppSharedPtr throwerHandle = manager.addListener(thrower);
        CppSharedPtr afterHandle = manager.addListener(after);
        announceEverything(0);
        assertEquals(ORDINARY, thrower.calls());
        assertEquals(ORDINARY, after.calls());
        assertNotNull(throwerHandle);
        assertNotNull(afterHandle);
    }

    private static CalculatedLocation outdoor(double lat) {
        return new CalculatedLocation(CalculatedLocation.createCalculatedLocation0(lat, 19.25, null, null, null, 1, 2,
                2.5, 0, 0, 1, System.currentTimeMillis()));
    }

    @Test
    public void gettersGiveSnapshotsAndTheStateUntilTheQueueEnds() throws Exception {
        CalculatedLocation current = manager.getCurrentLocation();
        assertNotNull("returned before the first position too", current);
        assertFalse(current.isValid());
        assertNotSame(current.getCppSharedPtr(), manager.getCurrentLocation().getCppSharedPtr());
        assertNotNull(manager.getLastValidLocation());
        assertNotNull(manager.getServiceState());
        RecordingPositionListener listener = new RecordingPositionListener();
        CppSharedPtr listenerHandle = manager.addListener(listener);
        manager.feedExternalCalculatedLocation(outdoor(47.5));
        assertTrue(Conditions.collectUntil(() -> manager.getCurrentLocation().getLat() == 47.5));
        CalculatedLocation first = manager.getCurrentLocation();
        manager.feedExternalCalculatedLocation(outdoor(48.0));
        assertTrue(Conditions.collectUntil(() -> manager.getCurrentLocation().getLat() == 48.0));
        assertEquals("a snapshot keeps its values", 47.5, first.getLat(), 0.0);
        assertEquals(-999999.0, current.getLat(), 0.0);
        assertTrue("the fed locations reach Java listeners", Conditions.collectUntil(
                () -> listener.calls().contains("location")));
        assertNotNull(listenerHandle);
        manager.feedExternalCalculatedLocation(null);
        manager.feedExternalCalculatedLocation(new CalculatedLocation(new Location(1, 2).getCppSharedPtr()));

        InputProbe.stopPositionManagerQueue0(managerHandle);
        assertSame(PositioningServiceState.PositioningServiceUnknown, manager.getServiceState());
    }

    @Test
    public void nullHandlesGiveNeutralValues() {
        PositionManagerImpl none = new PositionManagerImpl(null);
        assertNull(none.getCurrentLocation());
        assertNull(none.getLastValidLocation());
        assertNull(none.getServiceState());
        assertNull(none.addListener(new RecordingPositionListener()));
        none.removeListener(null);
        none.feedExternalCalculatedLocation(null);
        PositionManagerImpl foreign = new PositionManagerImpl(NativeProbe.lendCounted0(1));
        assertNull(foreign.getCurrentLocation());
        assertNull(foreign.getServiceState());
    }
}
