package com.kavlorsys.jvmbench;

import com.kavlorsys.core.geometry.GeoLineString;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.management.internal.PositionManagerImpl;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The Java bridge measured in a virtual machine, each subject beside its baseline in the same run:
 * feedBeaconData0 with a three-entry advertisement map against an empty native of the same arguments
 * and a native that only reads them (so the JNI extraction and the supplier's work are told apart),
 * one calculated location delivered to a Java position listener against a notice that builds no object,
 * and a 5 000-point list made by one native against a Java loop making the same points through their
 * constructor (one native each). Each figure
 * is the median of the rounds, in nanoseconds per call (per list for the lists).
 */
public final class JniBench {
    private static final int ROUNDS = 31;
    private static volatile Object sink;

    private JniBench() {}

    interface Body {
        void run(int iteration);
    }

    /**
     * The median nanoseconds per call of each body, the bodies run in turn within every round so that
     * a load change on the machine falls on all of them alike.
     */
    private static double[] medians(int callsPerRound, Body... bodies) {
        double[][] rounds = new double[bodies.length][ROUNDS];
        for (int round = -3; round < ROUNDS; round++) {
            for (int b = 0; b < bodies.length; b++) {
                double nanos = time(bodies[b], callsPerRound);
                if (round >= 0) rounds[b][round] = nanos;
            }
        }
        double[] result = new double[bodies.length];
        for (int b = 0; b < bodies.length; b++) {
            Arrays.sort(rounds[b]);
            result[b] = rounds[b][ROUNDS / 2];
        }
        return result;
    }

    private static double time(Body body, int calls) {
        long start = System.nanoTime();
        for (int i = 0; i < calls; i++) body.run(i);
        return (System.nanoTime() - start) / (double) calls;
    }

    private static void report(String name, double nanos, String baseline, double baselineNanos) {
        System.out.printf("%-44s %10.1f ns   %-30s %10.1f ns   ratio %6.2f%n", name, nanos, baseline, baselineNanos,
                nanos / baselineNanos);
    }

    public static void main(String[] arguments) {
        System.loadLibrary("velmora");
        String only = arguments.length == 0 ? "" : arguments[0];
        if (only.isEmpty() || only.equals("feed")) feedBeaconData();
        if (only.isEmpty() || only.equals("list")) pointList();
        if (only.isEmpty() || only.equals("callback")) positionCallback();
    }

    /** Counts the callbacks it receives and lets the benchmark wait for the last of a batch. */
    static final class CountingListener implements PositionManager.Listener {
        private int received;

        synchronized void awaitTotal(int total) {
            while (received < total) {
                try {
                    wait();
                } catch (InterruptedException interrupted) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }

        private synchronized void count() {
            received++;
            notifyAll();
        }

        @Override
        public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
            sink = location;
            count();
        }

        @Override
        public void onPositionManagerDetectedPositionLevelChange(Level level) {}

        @Override
        public void onPositionManagerPositionIsFading() {
            count();
        }

        @Override
        public void onPositionManagerPositionIsLost() {}

        @Override
        public void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state) {}
    }

    /**
     * One calculated location delivered through the listener wrapper to a Java listener on the global
     * queue, against a fading notice, which builds no Java object.
     */
    private static void positionCallback() {
        Kavlor kavlor = new Kavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(new KavlorParams());
        CppSharedPtr manager = kavlor.getCppPositionManager0(core);
        CountingListener listener = new CountingListener();
        CppSharedPtr registration = new PositionManagerImpl(manager).addListener(listener);
        int batch = 2000;
        int[] total = {0};
        double[] callbacks = medians(1, i -> {
            total[0] += batch;
            BenchNatives.announce0(manager, 0, batch);
            listener.awaitTotal(total[0]);
        }, i -> {
            total[0] += batch;
            BenchNatives.announce0(manager, 1, batch);
            listener.awaitTotal(total[0]);
        });
        report("one position callback to a Java listener", callbacks[0] / batch, "fading notice (no object)",
                callbacks[1] / batch);
        sink = registration;
    }

    private static void feedBeaconData() {
        CppSharedPtr handle = BenchNatives.newDecodingSupplier0();
        LocationDataSupplierImpl supplier = new LocationDataSupplierImpl(handle);
        Map<String, String> advertisement = new HashMap<>();
        advertisement.put("txPower", "-59");
        advertisement.put("serviceData", "0a1b2c3d");
        advertisement.put("name", "beacon");
        RawBeaconData[] beacons = new RawBeaconData[100];
        RawBeaconData[] bare = new RawBeaconData[100];
        for (int minor = 0; minor < beacons.length; minor++) {
            String uuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";
            beacons[minor] = new RawBeaconData((short) 1, (short) minor, uuid, -70, advertisement, 1766800000000L + minor);
            bare[minor] = new RawBeaconData((short) 1, (short) minor, uuid, -70, new HashMap<>(), 1766800000000L + minor);
        }
        double[] feeds = medians(5000, i -> BenchNatives.emptyFeed0(handle, beacons[i % 100]),
                i -> BenchNatives.extractOnly0(handle, beacons[i % 100]),
                i -> supplier.feedBeaconData0(handle, beacons[i % 100]),
                i -> BenchNatives.extractOnly0(handle, bare[i % 100]));
        double empty = feeds[0];
        double extract = feeds[1];
        double feed = feeds[2];
        report("feedBeaconData0 (extraction + supplier)", feed, "empty native", empty);
        report("  JNI extraction only", extract, "empty native", empty);
        report("  JNI extraction, empty advertisement map", feeds[3], "empty native", empty);
        System.out.printf("  extraction %.1f ns, supplier's work %.1f ns per sighting%n", extract - empty,
                feed - extract);
    }

    private static void pointList() {
        List<GeoPoint> points = new ArrayList<>();
        for (int i = 0; i < 5000; i++) points.add(new GeoPoint(i * 1e-6, 0));
        GeoLineString line = GeoLineString.fromPoints(points);
        double[] lists = medians(4, i -> sink = line.getPoints(), i -> {
            ArrayList<GeoPoint> made = new ArrayList<>();
            for (int p = 0; p < 5000; p++) made.add(new GeoPoint(p * 1e-6, 0));
            sink = made;
        });
        report("5 000 GeoPoints to Java by one native", lists[0], "Java loop, same objects", lists[1]);
    }
}
