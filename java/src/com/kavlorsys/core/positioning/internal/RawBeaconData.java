package com.kavlorsys.core.positioning.internal;

import java.util.Map;

/** One sighting of a beacon as the platform scanner reports it; the library reads its fields. */
public class RawBeaconData {
    public final short major;
    public final short minor;
    public final String uuid;
    public final int rssi;
    public final Map<String, String> advertisementData;
    /** Milliseconds since the Unix epoch. */
    public final long timestamp;

    public RawBeaconData(short major, short minor, String uuid, int rssi, Map<String, String> advertisementData,
            long timestamp) {
        this.major = major;
        this.minor = minor;
        this.uuid = uuid;
        this.rssi = rssi;
        this.advertisementData = advertisementData;
        this.timestamp = timestamp;
    }
}
