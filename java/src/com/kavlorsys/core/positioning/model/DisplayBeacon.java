package com.kavlorsys.core.positioning.model;

/** A beacon that the position engine chose for a raw position, for display while debugging. */
public class DisplayBeacon {
    /** Metres in the site's local plane. */
    public final double x;
    public final double y;
    public final int levelIndex;
    /** Metres, estimated from the signal strength. */
    public final double distance;
    public final double displayDistance;

    public DisplayBeacon(double x, double y, int levelIndex, double distance, double displayDistance) {
        this.x = x;
        this.y = y;
        this.levelIndex = levelIndex;
        this.distance = distance;
        this.displayDistance = displayDistance;
    }
}
