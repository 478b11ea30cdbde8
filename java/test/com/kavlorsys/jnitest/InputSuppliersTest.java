package com.kavlorsys.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geofence.GeofenceServiceEvent;
import com.kavlorsys.core.geometry.GeoCircle;
import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.positioning.platform.PlatformLocationSupplier;
import com.kavlorsys.core.positioning.platform.PlatformSensorSupplier;
import com.kavlorsys.core.sensor.SensorDataSupplierImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.After;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

/** Platform input through the supplier natives, and the platform side that the suppliers call. */
public class InputSuppliersTest {
    private static final String UUID = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

    private CppSharedPtr locationHandle;
    private CppSharedPtr sensorHandle;
    private CppSharedPtr recorder;
    private LocationDataSupplierImpl location;
    private SensorDataSupplierImpl sensor;

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Before
    public void makeSuppliers() {
        locationHandle = InputProbe.newLocationDataSupplier0();
        sensorHandle = InputProbe.newSensorDataSupplier0();
        location = new LocationDataSupplierImpl(locationHandle);
        sensor = new SensorDataSupplierImpl(sensorHandle);
    }

    @After
    public void stopRecording() {
        if (recorder != null) InputProbe.stopRecording0(locationHandle, sensorHandle, recorder);
        assertTrue(NativeProbe.drainGlobalQueue0());
    }

    /** A platform supplier that remembers the threads it was called on and can be made to throw. */
    static class WatchedLocationSupplier extends PlatformLocationSupplier {
        volatile boolean throwing;
        final List<Thread> startThreads = new ArrayList<>();

        @Override
        public void start() {
            super.start();
            synchronized (startThreads) {
                startThreads.add(Thread.currentThread());
            }
            if (throwing) throw new IllegalStateException("start refused");
        }

        @Override
        public PositioningServiceState getState() {
            if (throwing) throw new IllegalStateException("no state");
            return super.getState();
        }
    }

    private List<double[]> records(List<String> kinds) {
        assertTrue(NativeProbe.drainGlobalQueue0());
        double[][] values = new double[64][];
        String[] recorded = InputProbe.recordedKinds0(recorder, values);
        List<double[]> out = new ArrayList<>();
        for (int i = 0; i < recorded.length; i++) {
            kinds.add(recorded[i]);
            out.add(values[i]);
        }
        return out;
    }

    private static Map<String, String> map(String... pairs) {
        Map<String, String> entries = new LinkedHashMap<>();
        for (int i = 0; i + 1 < pairs.length; i += 2) entries.put(pairs[i], pairs[i + 1]);
        return entries;
    }

    @Test
    @SuppressWarnings({"unchecked", "rawtypes"})
    public void beaconObjectsBecomeSightings() {
        long now = 1766800000123L;
        Object[][] cases = {
            {new RawBeaconData((short) 7, (short) 9, UUID, -70, map("a", "1", "b", "2"), now),
                "7 9 " + UUID + " -70 source=2 time=1766800000123000 a=1;b=2;"},
            {new RawBeaconData((short) -1, (short) -32768, UUID, -1, map(), -5),
                "65535 32768 " + UUID + " -1 source=2 time=-5000 "},
            {new RawBeaconData((short) 1, (short) 2, null, -60, null, 0),
                "1 2 00000000-0000-0000-0000-000000000000 -60 source=2 time=0 "},
            {new RawBeaconData((short) 1, (short) 2, "not an identifier", 0, map("k", null), 1),
                "1 2 00000000-0000-0000-0000-000000000000 0 source=2 time=1000 k=;"},
            {null, null},
        };
        for (Object[] c : cases) assertEquals(c[1], InputProbe.sightingOf0((RawBeaconData) c[0]));

        Map mixed = new LinkedHashMap();
        mixed.put(3, "three");
        mixed.put("kept", "yes");
        assertEquals("other kinds of entries are left out",
                "1 1 " + UUID + " -50 source=2 time=0 kept=yes;",
                InputProbe.sightingOf0(new RawBeaconData((short) 1, (short) 1, UUID, -50, mixed, 0)));
        // Through the native itself: decoded and dropped by a supplier without codecs, never thrown.
        location.feedBeaconData(new RawBeaconData((short) 7, (short) 9, UUID, -70, map("a", "1"), now));
        location.feedBeaconData(null);
    }

    @Test
    public void gpsStatesAndGeofenceEventsReachListenersAsGiven() {
        recorder = InputProbe.record0(locationHandle, sensorHandle);
        location.feedGpsData(47.5, 19.25, 4.1f, 1766800000123L);
        for (PositioningServiceState state : PositioningServiceState.values()) {
            location.advertiseBeaconDataServiceState(state);
        }
        location.advertiseBeaconDataServiceState(null);
        long before = System.currentTimeMillis() / 1000;
        location.advertiseGeofenceEvent(new GeofenceServiceEvent(UUID, new GeoCircle(47.5, 19.0, 30), 1, 5L));
        location.advertiseGeofenceEvent(new GeofenceServiceEvent(null, null, 0, null));
        location.advertiseGeofenceEvent(null);
        long after = System.currentTimeMillis() / 1000;

        List<String> kinds = new ArrayList<>();
        List<double[]> values = records(kinds);
        List<String> expected = new ArrayList<>();
        expected.add("gps");
        for (int i = 0; i < 7; i++) expected.add("state " + i);
        expected.add("geofence " + UUID);
        expected.add("geofence 00000000-0000-0000-0000-000000000000");
        assertEquals(expected, kinds);
        assertArrayEquals(new double[] {47.5, 19.25, (double) 4.1f, 1766800000123000.0}, values.get(0), 0.0);
        double[] event = values.get(8);
        assertArrayEquals(new double[] {47.5, 19.0, 30, 1}, java.util.Arrays.copyOf(event, 4), 0.0);
        assertTrue("the whole second of now, not the Java time", event[4] >= before && event[4] <= after);
    }

    @Test
    public void sensorSamplesWidenFloatsAndTruncateTime() {
        recorder = InputProbe.record0(locationHandle, sensorHandle);
        float[] xyz = {1.5f, -2.25f, 0.1f};
        sensor.onInertialSensorDataUpdated(xyz, null, new float[] {3, 4, 5, 99},
                new float[] {0.1f, 0.2f, 0.3f, 0.9f}, 12.0000019);
        sensor.onInertialSensorDataUpdated(null, new float[] {1, 2}, xyz, new float[] {1, 2, 3}, -0.0000019);
        sensor.onAltitudeDataUpdated(110.5f, 0.1f, 1766800000.5);

        List<String> kinds = new ArrayList<>();
        List<double[]> values = records(kinds);
        assertEquals(java.util.Arrays.asList("inertial", "inertial", "barometer"), kinds);
        double nan = Double.NaN;
        assertArrayEquals(new double[] {1, 12000001, 1.5, -2.25, (double) 0.1f, nan, nan, nan, 3, 4, 5,
            (double) 0.9f, (double) 0.1f, (double) 0.2f, (double) 0.3f}, values.get(0), 0.0);
        assertArrayEquals("absent and short arrays leave only their reading empty",
                new double[] {1, -1, nan, nan, nan, nan, nan, nan, 1.5, -2.25, (double) 0.1f, nan, nan, nan, nan},
                values.get(1), 0.0);
        assertArrayEquals(new double[] {1, 1766800000500000.0, 110.5, (double) 0.1f}, values.get(2), 0.0);
    }

    @Test
    public void platformSuppliersAreCalledOnLibraryThreadsUntilReleased() throws Exception {
        WatchedLocationSupplier platform = new WatchedLocationSupplier();
        platform.setState(PositioningServiceState.PositioningServiceNoBluetooth);
        CppSharedPtr wrapper = location.setPlatformSupplier(platform);
        assertNotNull(wrapper);
        PlatformSensorSupplier sensors = new PlatformSensorSupplier();
        CppSharedPtr sensorWrapper = sensor.setPlatformSupplier(sensors);

        recorder = InputProbe.record0(locationHandle, sensorHandle);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(1, platform.getStartCount());
        assertEquals(1, sensors.getStartCount());
        assertNotSame("started on the global queue", Thread.currentThread(), platform.startThreads.get(0));
        assertEquals(2, InputProbe.platformState0(locationHandle));
        assertEquals(0, InputProbe.wrapperSimulating0(sensorWrapper));
        sensors.setSimulating(true);
        assertEquals(1, InputProbe.wrapperSimulating0(sensorWrapper));

        assertTrue(InputProbe.registerGeofences0(locationHandle, 0));
        assertTrue(InputProbe.registerGeofences0(locationHandle, 3));
        assertTrue(InputProbe.registerGeofences0(locationHandle, 10000));
        List<List<?>> lists = platform.getRegistrations();
        assertEquals(3, lists.size());
        assertTrue("an empty registration is still handed over", lists.get(0).isEmpty());
        GeofenceServiceEvent second = (GeofenceServiceEvent) lists.get(1).get(1);
        assertEquals("00000000-0000-0000-0000-000000000002", second.id);
        assertEquals(47.5, second.geoCircle.getCenter().getLat(), 0.0);
        assertEquals(19.001, second.geoCircle.getCenter().getLon(), 1e-12);
        assertEquals(1, second.geoCircle.getRadius(), 0.0);
        assertEquals(1, second.eventType);
        assertEquals(Long.valueOf(1700000001L), second.time);
        assertEquals(10000, lists.get(2).size());

        InputProbe.stopRecording0(locationHandle, sensorHandle, recorder);
        recorder = null;
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(1, platform.getStopCount());
        assertEquals(1, sensors.getStopCount());

        wrapper = null;
        assertTrue("the supplier lets the released platform side go", Conditions.collectUntil(
                () -> InputProbe.platformState0(locationHandle) == 0));
        assertFalse(InputProbe.registerGeofences0(locationHandle, 1));
        recorder = InputProbe.record0(locationHandle, sensorHandle);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals("a released platform side is not started", 1, platform.getStartCount());
        assertEquals("the sensor side is still held", 2, sensors.getStartCount());
        assertNotNull(sensorWrapper);
    }

    @Test
    public void aThrowingPlatformSupplierAnswersUnknownAndIsCalledAgain() {
        WatchedLocationSupplier platform = new WatchedLocationSupplier();
        platform.throwing = true;
        CppSharedPtr wrapper = location.setPlatformSupplier(platform);
        recorder = InputProbe.record0(locationHandle, sensorHandle);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(1, platform.getStartCount());
        assertEquals(0, InputProbe.platformState0(locationHandle));
        platform.throwing = false;
        assertEquals(6, InputProbe.platformState0(locationHandle));
        CppSharedPtr replacement = location.setPlatformSupplier(new PlatformLocationSupplier() {
            @Override
            public PositioningServiceState getState() {
                return null;
            }
        });
        assertEquals("a null state is Unknown, and the newer side answers", 0, InputProbe.platformState0(locationHandle));
        assertNotNull(wrapper);
        assertNotNull(replacement);
    }

    @Test
    public void nullHandlesChangeNothing() {
        LocationDataSupplierImpl none = new LocationDataSupplierImpl(null);
        none.feedBeaconData(new RawBeaconData((short) 1, (short) 1, UUID, -50, map(), 0));
        none.feedGpsData(1, 2, 3, 4);
        none.advertiseGeofenceEvent(new GeofenceServiceEvent(UUID, new GeoCircle(1, 2, 3), 0, 0L));
        none.advertiseBeaconDataServiceState(PositioningServiceState.PositioningServiceOK);
        assertNull(none.setPlatformSupplier(new PlatformLocationSupplier()));
        SensorDataSupplierImpl noSensor = new SensorDataSupplierImpl(null);
        noSensor.onInertialSensorDataUpdated(new float[3], null, null, null, 1);
        noSensor.onAltitudeDataUpdated(1, 2, 3);
        assertNull(noSensor.setPlatformSupplier(new PlatformSensorSupplier()));
        assertEquals(-1, InputProbe.wrapperSimulating0(null));
    }
}
