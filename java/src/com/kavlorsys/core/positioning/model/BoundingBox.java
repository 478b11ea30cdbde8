package com.kavlorsys.core.positioning.model;

/** Two corners in degrees, as the library gives them: north-east first, then south-west. */
public final class BoundingBox {
    public final double northEastLat;
    public final double northEastLon;
    public final double southWestLat;
    public final double southWestLon;

    public BoundingBox(double northEastLat, double northEastLon, double southWestLat, double southWestLon) {
        this.northEastLat = northEastLat;
        this.northEastLon = northEastLon;
        this.southWestLat = southWestLat;
        this.southWestLon = southWestLon;
    }
}
