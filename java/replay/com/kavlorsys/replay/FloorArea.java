package com.kavlorsys.replay;

import com.kavlorsys.core.geometry.Geometry;
import java.util.ArrayList;
import java.util.List;

/** The area of a polygon feature (a room, a geofence), to tell how far a fix lies from it. */
public final class FloorArea {
    private final List<double[][]> rings = new ArrayList<>();  // x, y in metres, one array per ring
    private final Projection projection;

    /** The polygons of the geometry; empty for a point or a line. */
    public FloorArea(Geometry geometry) {
        List<List<double[]>> latLonRings = TrackPicture.rings(geometry);
        double[] origin = latLonRings.isEmpty() ? new double[2] : latLonRings.get(0).get(0);
        projection = new Projection(origin[0], origin[1]);
        for (List<double[]> ring : latLonRings) {
            double[][] points = new double[ring.size()][];
            for (int i = 0; i < ring.size(); i++) {
                points[i] = new double[] {projection.x(ring.get(i)[1]), projection.y(ring.get(i)[0])};
            }
            rings.add(points);
        }
    }

    public boolean isEmpty() {
        return rings.isEmpty();
    }

    /** Inside by the even-odd rule, so that the holes are outside. */
    public boolean contains(double lat, double lon) {
        if (isEmpty()) return false;
        double x = projection.x(lon);
        double y = projection.y(lat);
        boolean inside = false;
        for (double[][] ring : rings) {
            for (int i = 0, j = ring.length - 1; i < ring.length; j = i++) {
                boolean crosses = (ring[i][1] > y) != (ring[j][1] > y);
                if (crosses && x < (ring[j][0] - ring[i][0]) * (y - ring[i][1]) / (ring[j][1] - ring[i][1]) + ring[i][0]) {
                    inside = !inside;
                }
            }
        }
        return inside;
    }

    /** Metres from the point to the area: 0 inside, infinite when there is no area. */
    public double metresTo(double lat, double lon) {
        if (isEmpty()) return Double.POSITIVE_INFINITY;
        if (contains(lat, lon)) return 0;
        double x = projection.x(lon);
        double y = projection.y(lat);
        double nearest = Double.POSITIVE_INFINITY;
        for (double[][] ring : rings) {
            for (int i = 0, j = ring.length - 1; i < ring.length; j = i++) {
                nearest = Math.min(nearest, segmentDistance(x, y, ring[j], ring[i]));
            }
        }
        return nearest;
    }

    private static double segmentDistance(double x, double y, double[] a, double[] b) {
        double dx = b[0] - a[0];
        double dy = b[1] - a[1];
        double length = dx * dx + dy * dy;
        double t = length == 0 ? 0 : Math.max(0, Math.min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / length));
        return Math.hypot(x - (a[0] + t * dx), y - (a[1] + t * dy));
    }
}
