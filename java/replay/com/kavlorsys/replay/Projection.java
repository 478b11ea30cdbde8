package com.kavlorsys.replay;

/** Metres east and north of a point, on a plane tangent there: close enough across one site. */
final class Projection {
    private static final double METRES_PER_DEGREE = 6371008.8 * Math.PI / 180;

    private final double lat0;
    private final double lon0;
    private final double cosLat0;

    Projection(double lat0, double lon0) {
        this.lat0 = lat0;
        this.lon0 = lon0;
        this.cosLat0 = Math.cos(Math.toRadians(lat0));
    }

    double x(double lon) {
        return (lon - lon0) * cosLat0 * METRES_PER_DEGREE;
    }

    double y(double lat) {
        return (lat - lat0) * METRES_PER_DEGREE;
    }
}
