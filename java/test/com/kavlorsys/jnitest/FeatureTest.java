package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.After;
import org.junit.BeforeClass;
import org.junit.Test;

public class FeatureTest {
    private static final String FID = "0a1b2c3d-0000-4000-8000-00000000abcd";
    private static final String UUID_TEXT = "11111111-2222-4333-8444-555555555555";
    private static final String GEOJSON = "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[9.25,48.5]},"
            + "\"properties\":{\"fid\":\"" + FID + "\",\"typeCode\":\"desk\",\"eid\":\"E-7\",\"open\":true,"
            + "\"extra\":{\"floorName\":\"Ground\"}}}";

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @After
    public void endCapture() {
        NativeProbe.stopLogCapture0();
    }

    private static Feature fromParts(Map<String, Object> properties) {
        CppSharedPtr handle = Feature.createFeature0(FID, "desk", new GeoPoint(48.5, 9.25).getCppSharedPtr(),
                NativeProbe.newLocation0(48.5, 9.25), "E-7", properties);
        return new Feature(handle);
    }

    @Test
    public void featureFromGeoJsonReadsBackEveryField() {
        Feature feature = Feature.fromJson(GEOJSON);
        assertEquals(FID, feature.getFid());
        assertEquals("desk", feature.getTypeCode());
        assertEquals("E-7", feature.getEid());
        assertSame(GeoPoint.class, feature.getGeometry().getClass());
        BoundingBox box = feature.getBoundingBox();
        assertEquals(48.5, box.northEastLat, 0.0);
        assertEquals(9.25, box.northEastLon, 0.0);
        assertEquals(48.5, box.southWestLat, 0.0);
        assertEquals(9.25, box.southWestLon, 0.0);
        assertEquals(Boolean.TRUE, feature.getProperty("open"));
        assertNull(feature.getProperty("missing"));
        assertEquals("Ground", feature.getExtraData().get("floorName"));
        assertTrue(feature.toJson().contains("\"type\":\"Feature\""));
        assertFalse(feature.toString().isEmpty());
        assertTrue(feature.isEqual(Feature.fromJson(GEOJSON)));
        assertFalse(feature.isEqual(fromParts(null)));
    }

    @Test
    public void propertyValuesConvertBothWays() {
        Map<String, Object> nested = new HashMap<>();
        nested.put("n", 1);
        Object[][] cases = {
            {7, 7L},
            {2.5, 2.5},
            {3.0, 3L},
            {0.5f, 0.5},
            {Double.NaN, Double.NaN},
            {"text", "text"},
            {UUID_TEXT, UUID_TEXT},
            {Boolean.TRUE, Boolean.TRUE},
            {Boolean.FALSE, Boolean.FALSE},
            {nested, new HashMap<>(java.util.Collections.singletonMap("n", 1L))},
            {Arrays.asList(1, null, "s"), Arrays.asList(1L, "s")},
            {'c', null},
            {null, null},
        };
        Map<String, Object> properties = new LinkedHashMap<>();
        for (int i = 0; i < cases.length; i++) properties.put("p" + i, cases[i][0]);
        Feature feature = fromParts(properties);
        HashMap<String, Object> back = feature.getProperties();
        assertEquals(cases.length, back.size());
        for (int i = 0; i < cases.length; i++) {
            assertEquals("p" + i, cases[i][1], back.get("p" + i));
            assertEquals("p" + i, cases[i][1], feature.getProperty("p" + i));
        }
    }

    @Test
    public void numbersWithoutAnIntegerFormDoNotBreakTheConversion() {
        Map<String, Object> properties = new HashMap<>();
        properties.put("inf", Double.POSITIVE_INFINITY);
        properties.put("big", 1e300);
        Feature feature = fromParts(properties);
        assertEquals(-999999L, feature.getProperty("inf"));
        assertEquals(Long.MAX_VALUE, feature.getProperty("big"));
    }

    @Test
    public void partsWithoutPropertiesGeometryOrValidFid() {
        Feature feature = new Feature(Feature.createFeature0("not-a-uuid", "t", null,
                NativeProbe.newLocation0(1, 2), "", null));
        assertEquals("00000000-0000-0000-0000-000000000000", feature.getFid());
        assertTrue(feature.getProperties().isEmpty());
        assertTrue(feature.getExtraData().isEmpty());
        assertNull(feature.getGeometry());
        assertNull(feature.getBoundingBox());
    }

    @Test
    public void badGeoJsonGivesAFeatureWithoutHandleAndOneErrorLine() {
        String[][] cases = {
            {"", "Empty string passed, cannot convert geoJson to Feature"},
            {"not json", "Given GeoJSON is not OK! not json"},
        };
        for (String[] c : cases) {
            NativeProbe.startLogCapture0();
            Feature feature = Feature.fromJson(c[0]);
            List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
            assertNotNull(feature);
            assertNull(feature.getCppSharedPtr());
            assertTrue(String.valueOf(lines), lines.stream().anyMatch(line -> line.contains(c[1])));
        }
    }

    @Test
    public void nullHandlesGiveTheNeutralValue() {
        assertNull(Feature.getFid0(null));
        assertNull(Feature.getProperties0(null));
        assertNull(Feature.getProperty0(null, "x"));
        assertFalse(Feature.isEqual0(null, null));
        assertNull(Feature.createFeature0(FID, "t", null, null, "", null));
    }

    @Test
    public void locationAwareObjectsComeBackAsTheirOwnClass() {
        assertSame(Location.class, NativeProbe.locationAwareOfKind0(0).getClass());
        assertSame(CalculatedLocation.class, NativeProbe.locationAwareOfKind0(1).getClass());
        assertSame(Feature.class, NativeProbe.locationAwareOfKind0(2).getClass());
        assertNull(NativeProbe.locationAwareOfKind0(3));
        // The handle of a location-aware object serves the natives of its class.
        Feature feature = (Feature) NativeProbe.locationAwareOfKind0(2);
        assertEquals("00000000-0000-0000-0000-000000000000", feature.getFid());
    }
}
