package com.kavlorsys.replay;

import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.sensor.SensorDataSupplierImpl;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.List;

/**
 * The sample walk's streams (written by velmora_walk_streams, one record a line, stamped in microseconds
 * from the walk's start) played back through the supplier natives, each record when its time comes and
 * stamped on the wall clock from the moment the replay starts. At a speed above 1 the walk is played that
 * many times faster, its records closer together on the wall clock: the library then sees a hurried
 * walk, which still exercises every manager but no longer matches the walk's plan.
 */
public final class WalkReplay {
    private final List<String> lines;
    private final LocationDataSupplierImpl location;
    private final SensorDataSupplierImpl sensor;
    private final double speed;
    private volatile long startMillis;

    public WalkReplay(String streamsFile, LocationDataSupplierImpl location, SensorDataSupplierImpl sensor,
            double speed) throws IOException {
        if (!(speed >= 1.0)) throw new IllegalArgumentException("a replay speed below 1: " + speed);
        this.lines = Files.readAllLines(Paths.get(streamsFile), StandardCharsets.UTF_8);
        this.location = location;
        this.sensor = sensor;
        this.speed = speed;
        this.startMillis = System.currentTimeMillis();
    }

    /** Seconds of the walk since the replay started (wall seconds times the speed). */
    public double elapsed() {
        return (System.currentTimeMillis() - startMillis) * speed / 1000.0;
    }

    public double speed() {
        return speed;
    }

    /** The walk's length in seconds: the time of its last record. */
    public double length() {
        return lines.isEmpty() ? 0.0 : Long.parseLong(lines.get(lines.size() - 1).split(" ")[1]) / 1e6;
    }

    /** Plays every record, each when its time comes; returns the walk's length in seconds. */
    public double play() throws InterruptedException {
        startMillis = System.currentTimeMillis();
        long last = 0;
        for (String line : lines) {
            String[] f = line.split(" ");
            long offset = Long.parseLong(f[1]);
            long wallOffset = (long) (offset / speed);
            long wait = startMillis + wallOffset / 1000 - System.currentTimeMillis();
            if (wait > 0) Thread.sleep(wait);
            feed(f, startMillis * 1000 + wallOffset);
            last = offset;
        }
        return last / 1e6;
    }

    private void feed(String[] f, long micros) {
        switch (f[0]) {
            case "B":
                location.feedBeaconData(new RawBeaconData((short) Integer.parseInt(f[3]),
                        (short) Integer.parseInt(f[4]), f[2], Integer.parseInt(f[5]),
                        Collections.<String, String>emptyMap(), micros / 1000));
                break;
            case "I":
                sensor.onInertialSensorDataUpdated(vector(f, 2), vector(f, 5), vector(f, 8), null, micros / 1e6);
                break;
            case "A":
                sensor.onAltitudeDataUpdated(Float.parseFloat(f[2]), Float.parseFloat(f[3]), micros / 1e6);
                break;
            case "G":
                location.feedGpsData(Double.parseDouble(f[2]), Double.parseDouble(f[3]), Float.parseFloat(f[4]),
                        micros / 1000);
                break;
            default:
                break;
        }
    }

    private static float[] vector(String[] f, int from) {
        return new float[] {Float.parseFloat(f[from]), Float.parseFloat(f[from + 1]), Float.parseFloat(f[from + 2])};
    }
}
