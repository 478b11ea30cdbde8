package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geometry.GeoCircle;
import com.kavlorsys.core.geometry.GeoLineString;
import com.kavlorsys.core.geometry.GeoMultiLineString;
import com.kavlorsys.core.geometry.GeoMultiPoint;
import com.kavlorsys.core.geometry.GeoMultiPolygon;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.geometry.GeoPolygon;
import com.kavlorsys.core.geometry.Geometry;
import com.kavlorsys.core.geometry.GeometryCollection;
import com.kavlorsys.core.geometry.GeometryType;
import com.kavlorsys.core.positioning.model.BoundingBox;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

public class GeometryTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    private static List<GeoPoint> square(double size) {
        return Arrays.asList(new GeoPoint(0, 0), new GeoPoint(0, size), new GeoPoint(size, size),
                new GeoPoint(size, 0));
    }

    private static void assertPoint(double lat, double lon, GeoPoint point) {
        assertEquals(lat, point.getLat(), 0.0);
        assertEquals(lon, point.getLon(), 0.0);
    }

    @Test
    public void pointAndCircleReadBackEveryField() {
        GeoPoint point = new GeoPoint(48.5, 9.25);
        assertPoint(48.5, 9.25, point);
        assertEquals(0.0, point.distanceTo(point), 0.0);
        assertEquals(111195, new GeoPoint(0, 0).distanceTo(new GeoPoint(1, 0)), 1000);
        assertSame(GeometryType.Point, point.getType());

        GeoCircle circle = new GeoCircle(48.5, 9.25, 30);
        assertPoint(48.5, 9.25, circle.getCenter());
        assertEquals(30, circle.getRadius(), 0.0);
        assertSame(GeometryType.Circle, circle.getType());
        assertTrue(circle.isInside(new GeoPoint(48.5001, 9.25)));
        assertFalse(circle.isInside(new GeoPoint(48.6, 9.25)));
    }

    @Test
    public void polygonsReadBackRingsBoxAndCircle() {
        List<GeoPoint> hole = Arrays.asList(new GeoPoint(0.0004, 0.0004), new GeoPoint(0.0004, 0.0006),
                new GeoPoint(0.0006, 0.0006), new GeoPoint(0.0006, 0.0004));
        GeoPolygon polygon = GeoPolygon.create(square(0.001), Collections.singletonList(hole));
        ArrayList<GeoPoint> outer = polygon.getOuter();
        assertEquals(5, outer.size());
        assertPoint(outer.get(0).getLat(), outer.get(0).getLon(), outer.get(4));
        assertEquals(1, polygon.getInners().size());
        assertEquals(5, polygon.getInners().get(0).size());
        assertSame(GeometryType.Polygon, polygon.getType());
        assertTrue(polygon.isInside(new GeoPoint(0.0002, 0.0002)));
        assertFalse(polygon.isInside(new GeoPoint(0.0005, 0.0005)));
        assertTrue(polygon.isInside(new GeoPoint(0.0005, 0.0005), 50));

        BoundingBox box = polygon.getBoundingBox();
        assertEquals(0.001, box.northEastLat, 1e-12);
        assertEquals(0.001, box.northEastLon, 1e-12);
        assertEquals(0, box.southWestLat, 0.0);
        assertEquals(0, box.southWestLon, 0.0);
        GeoCircle enclosing = polygon.getEnclosingCircle();
        assertEquals(0.0005, enclosing.getCenter().getLat(), 1e-6);
        assertTrue(enclosing.getRadius() > 70 && enclosing.getRadius() < 90);

        GeoPolygon plain = GeoPolygon.fromPoints(square(0.002));
        assertEquals(0, plain.getInners().size());
        GeoMultiPolygon multi = GeoMultiPolygon.create(Arrays.asList(polygon, plain));
        ArrayList<GeoPolygon> members = multi.getPolygons();
        assertEquals(2, members.size());
        assertEquals(1, members.get(0).getInners().size());
        assertSame(GeometryType.MultiPolygon, multi.getType());
    }

    @Test
    public void pointListsAreCopiesAndCirclesGiveTheirCentre() {
        List<Geometry> points = Arrays.asList(new GeoPoint(1, 2), new GeoCircle(3, 4, 100));
        GeoLineString line = GeoLineString.fromPoints(points);
        ArrayList<GeoPoint> first = line.getPoints();
        ArrayList<GeoPoint> second = line.getPoints();
        assertEquals(2, first.size());
        assertNotSame(first.get(0), second.get(0));
        assertPoint(1, 2, first.get(0));
        assertPoint(3, 4, first.get(1));
        assertSame(GeometryType.LineString, line.getType());

        GeoMultiPoint multiPoint = GeoMultiPoint.fromPoints(points);
        assertEquals(2, multiPoint.getPoints().size());
        assertSame(GeometryType.MultiPoint, multiPoint.getType());
        assertEquals(0, GeoLineString.fromPoints(new ArrayList<GeoPoint>()).getPoints().size());
        assertEquals(0, GeoMultiLineString.create().getLineStrings().size());
        assertEquals(0, GeometryCollection.create().getGeometries().size());
    }

    @Test
    public void geoJsonTextGivesTheObjectOfItsKind() {
        Object[][] cases = {
            {"{\"type\":\"Point\",\"coordinates\":[9.25,48.5]}", GeoPoint.class},
            {"{\"type\":\"Point\",\"coordinates\":[9.25,48.5],\"radius\":5}", GeoCircle.class},
            {"{\"type\":\"LineString\",\"coordinates\":[[0,0],[1,1]]}", GeoLineString.class},
            {"{\"type\":\"MultiPoint\",\"coordinates\":[[0,0],[1,1]]}", GeoMultiPoint.class},
            {"{\"type\":\"MultiLineString\",\"coordinates\":[[[0,0],[1,1]]]}", GeoMultiLineString.class},
            {"{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[0,1],[1,1],[0,0]]]}", GeoPolygon.class},
            {"{\"type\":\"MultiPolygon\",\"coordinates\":[[[[0,0],[0,1],[1,1],[0,0]]]]}", GeoMultiPolygon.class},
            {"{\"type\":\"GeometryCollection\",\"geometries\":[]}", null},
            {"", null},
            {"not json", null},
            {null, null},
        };
        for (Object[] c : cases) {
            Geometry geometry = Geometry.fromJson((String) c[0]);
            if (c[1] == null) {
                assertNull(String.valueOf(c[0]), geometry);
            } else {
                assertEquals(String.valueOf(c[0]), c[1], geometry.getClass());
            }
        }
        GeoMultiLineString multi = (GeoMultiLineString) Geometry.fromJson(
                "{\"type\":\"MultiLineString\",\"coordinates\":[[[0,0],[1,1]],[[2,2],[3,3]]]}");
        assertEquals(2, multi.getLineStrings().size());
        assertPoint(3, 3, multi.getLineStrings().get(1).getPoints().get(1));
    }

    @Test
    public void collectionMembersComeBackAsGeometries() {
        String text = "{\"type\":\"GeometryCollection\",\"geometries\":[{\"type\":\"Point\",\"coordinates\":[1,2]}]}";
        com.kavlorsys.core.geojson.Feature feature = com.kavlorsys.core.geojson.Feature.fromJson(
                "{\"type\":\"Feature\",\"geometry\":" + text
                + ",\"properties\":{\"fid\":\"00000000-0000-0000-0000-000000000001\",\"typeCode\":\"t\"}}");
        Geometry geometry = feature.getGeometry();
        ArrayList<Geometry> members = ((GeometryCollection) geometry).getGeometries();
        assertEquals(1, members.size());
        assertSame(Geometry.class, members.get(0).getClass());
        assertSame(GeometryType.Point, members.get(0).getType());
    }

    @Test
    public void nullHandlesGiveTheNeutralValue() {
        assertEquals(0.0, GeoPoint.getLat0(null), 0.0);
        assertEquals(0.0, GeoCircle.getRadius0(null), 0.0);
        assertNull(GeoCircle.getCenter0(null));
        assertNull(GeoLineString.getPoints0(null));
        assertNull(GeoPolygon.getInners0(null));
        assertNull(GeoMultiPolygon.getPolygons0(null));
        assertNull(GeometryCollection.getGeometries0(null));
        assertFalse(Geometry.getIsInside1(null, null));
        assertNull(Geometry.getType0(null));
        assertNull(Geometry.getBoundingBox0(null));
        // A handle of another kind reads as absent as well.
        assertEquals(0.0, GeoCircle.getRadius0(new GeoPoint(1, 2).getCppSharedPtr()), 0.0);
    }

    @Test
    public void aListThatThrowsWhileReadGivesThePointsBeforeIt() {
        List<GeoPoint> throwing = new java.util.AbstractList<GeoPoint>() {
            @Override
            public GeoPoint get(int index) {
                if (index == 2) throw new IllegalStateException("thrown by a test list on purpose");
                return new GeoPoint(index, index);
            }

            @Override
            public int size() {
                return 4;
            }
        };
        GeoLineString line = GeoLineString.fromPoints(throwing);
        assertEquals(2, line.getPoints().size());
        assertPoint(1, 1, line.getPoints().get(1));
    }

    @Test
    public void tenThousandPointsCrossInOneNativeEachWay() {
        List<GeoPoint> points = new ArrayList<>();
        for (int i = 0; i < 10000; i++) points.add(new GeoPoint(i * 1e-6, 0));
        GeoLineString line = GeoLineString.fromPoints(points);
        ArrayList<GeoPoint> back = line.getPoints();
        assertEquals(10000, back.size());
        assertPoint(9999 * 1e-6, 0, back.get(9999));
    }
}
