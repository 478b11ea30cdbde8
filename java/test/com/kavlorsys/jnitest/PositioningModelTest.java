package com.kavlorsys.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.positioning.model.ARLocation;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.positioning.model.PositioningTypes;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;
import org.junit.BeforeClass;
import org.junit.Test;

/** Locations and calculated locations: their fields, validity and binary form through the natives. */
public class PositioningModelTest {
    private static final long PRESENT_MILLIS = 1766800000123L;
    private static CppSharedPtr site;
    private static CppSharedPtr building;
    private static CppSharedPtr level;

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
        site = InputProbe.newSiteObject0(0, 3);
        building = InputProbe.newSiteObject0(1, 5);
        level = InputProbe.newSiteObject0(2, 0);
    }

    private static CalculatedLocation calculated(double lat, double lon) {
        return new CalculatedLocation(CalculatedLocation.createCalculatedLocation0(lat, lon, site, building, level,
                3, 2, 2.5, 1.25, 0.5, 1, PRESENT_MILLIS));
    }

    private static void assertCalculatedFields(CalculatedLocation location) {
        assertEquals(47.5, location.getLat(), 0.0);
        assertEquals(19.25, location.getLon(), 0.0);
        assertEquals(3, location.getType());
        assertEquals(2, location.getState());
        assertEquals(2.5, location.getAccuracy(), 0.0);
        assertEquals(1.25, location.getHeading(), 0.0);
        assertEquals(0.5, location.getHeadingAccuracy(), 0.0);
        assertEquals(1, location.getHeadingAccuracyClass());
        assertEquals("milliseconds survive the 64-bit round trip", PRESENT_MILLIS, location.getTimestamp());
        assertTrue(location.isValid());
    }

    @Test
    public void locationsReadBackEveryField() {
        Location location = new Location(47.5, 19.25, site, building, level);
        assertEquals(47.5, location.getLat(), 0.0);
        assertEquals(19.25, location.getLon(), 0.0);
        GeoPoint point = location.getGeoPoint();
        assertEquals(47.5, point.getLat(), 0.0);
        assertEquals(19.25, point.getLon(), 0.0);
        assertTrue(location.isValid());
        assertNotNull(location.getSite());
        assertNotNull(location.getBuilding());
        assertNotNull(location.getLevel());

        Location plain = new Location(47.5, 19.0);
        assertTrue(plain.isGeoValid());
        assertFalse(plain.isValid());
        assertNull(plain.getSite());
        assertNull(plain.getLevel());

        assertCalculatedFields(calculated(47.5, 19.25));
        Location asLocation = calculated(47.5, 19.25).getLocation();
        assertSame("the location of a location-aware object is a plain location", Location.class,
                asLocation.getClass());
        assertEquals(19.25, asLocation.getLon(), 0.0);
        Feature feature = (Feature) NativeProbe.locationAwareOfKind0(2);
        assertNotNull(feature.getLocation());
        assertEquals(-999999f, PositioningTypes.getInvalidFloat(), 0f);
        assertEquals(-999999, PositioningTypes.getInvalidInteger());
    }

    @Test
    public void validityNeedsBoundedCoordinatesAndEveryIdentifier() {
        Object[][] cases = {
            // lat, lon, with site/building/level, isValid, isGeoValid
            {90.0, -180.0, true, true, true},
            {-90.0, 180.0, true, true, true},
            {Math.nextUp(90.0), 0.0, true, false, false},
            {0.0, Math.nextUp(180.0), true, false, false},
            {Double.NaN, 0.0, true, false, false},
            {0.0, 0.0, false, false, true},
        };
        for (Object[] c : cases) {
            boolean parts = (Boolean) c[2];
            Location location = new Location((Double) c[0], (Double) c[1], parts ? site : null,
                    parts ? building : null, parts ? level : null);
            String name = Arrays.toString(c);
            assertEquals(name, c[3], location.isValid());
            assertEquals(name, c[4], location.isGeoValid());
        }
        Location missingLevel = new Location(1, 1, site, building, null);
        assertFalse(missingLevel.isValid());
        assertTrue(missingLevel.isGeoValid());
    }

    @Test
    public void timestampsTruncateTowardZero() {
        long[][] cases = {{1999, 1}, {-1999, -1}, {2000, 2}, {0, 0}, {PRESENT_MILLIS * 1000 + 999, PRESENT_MILLIS}};
        for (long[] c : cases) {
            CalculatedLocation location = new CalculatedLocation(InputProbe.calculatedLocationAt0(c[0]));
            assertEquals("micros " + c[0], c[1], location.getTimestamp());
        }
    }

    @Test
    public void binaryFormsRoundTripWithoutTheCachedObjects() {
        CalculatedLocation original = calculated(47.5, 19.25);
        byte[] bytes = original.serializeCalculatedLocation();
        CalculatedLocation back = CalculatedLocation.deserializeCalculatedLocation(bytes);
        assertCalculatedFields(back);
        assertNull(back.getSite());
        assertNull(back.getLevel());

        Location location = new Location(47.5, 19.25, site, building, level);
        byte[] locationBytes = location.serialize();
        boolean hasZero = false;
        for (byte b : locationBytes) hasZero |= b == 0;
        assertTrue("level index 0 writes zero bytes", hasZero);
        Location read = Location.deserialize(locationBytes);
        assertTrue("read to the end", read.isValid());
        assertEquals(19.25, read.getLon(), 0.0);
        assertNull(read.getSite());
        assertArrayEquals(locationBytes, read.serialize());
    }

    @Test
    public void unreadableBytesGiveDefaultObjects() {
        byte[] whole = calculated(47.5, 19.25).serializeCalculatedLocation();
        byte[][] cases = {new byte[0], Arrays.copyOf(whole, whole.length / 2), null,
            new Location(1, 2).serialize()};
        for (byte[] bytes : cases) {
            CalculatedLocation location = CalculatedLocation.deserializeCalculatedLocation(bytes);
            assertNotNull(location.getCppSharedPtr());
            assertEquals(3, location.getState());
            assertEquals(-999999.0, location.getAccuracy(), 0.0);
        }
        CalculatedLocation cut = CalculatedLocation.deserializeCalculatedLocation(Arrays.copyOf(whole, whole.length - 4));
        assertEquals("fields before the cut are read", 47.5, cut.getLat(), 0.0);
        Location empty = Location.deserialize(new byte[0]);
        assertEquals(-999999.0, empty.getLat(), 0.0);
        assertFalse(empty.isGeoValid());
    }

    @Test
    public void arLocationsNarrowToFloatAndCountNaNAsSet() {
        Object[][] cases = {
            // x, y, z, valid
            {0.1, -2.5, 3.0, true},
            {Double.NaN, 0.0, 0.0, true},
            {0.0, 0.0, -999999.0, false},
            {-999999.0, 1.0, 1.0, false},
        };
        for (Object[] c : cases) {
            ARLocation location = new ARLocation(InputProbe.newARLocation0((Double) c[0], (Double) c[1], (Double) c[2]));
            String name = Arrays.toString(c);
            assertEquals(name, (float) (double) (Double) c[0], location.getX(), 0f);
            assertEquals(name, (float) (double) (Double) c[1], location.getY(), 0f);
            assertEquals(name, (float) (double) (Double) c[2], location.getZ(), 0f);
            assertEquals(name, c[3], location.isValid());
        }
        assertEquals("the float nearest to 0.1", 0.1f, new ARLocation(InputProbe.newARLocation0(0.1, 0, 0)).getX(), 0f);
        assertFalse(ARLocation.isValid0(null));
        assertEquals(0f, ARLocation.getX0(NativeProbe.lendCounted0(1)), 0f);
    }

    @Test
    public void nullOrForeignHandlesGiveNeutralValues() {
        CppSharedPtr foreign = NativeProbe.lendCounted0(1);
        for (CppSharedPtr handle : new CppSharedPtr[] {null, foreign}) {
            assertEquals(0.0, Location.getLat0(handle), 0.0);
            assertEquals(0.0, Location.getLon0(handle), 0.0);
            assertFalse(Location.isValid0(handle));
            assertFalse(Location.isGeoValid0(handle));
            assertNull(Location.getGeoPoint0(handle));
            assertNull(Location.getSite0(handle));
            assertNull(Location.getBuilding0(handle));
            assertNull(Location.getLevel0(handle));
            assertNull(Location.serialize0(handle));
            assertNull(LocationAware.getLocation0(handle));
            assertEquals(0, CalculatedLocation.getType0(handle));
            assertEquals(0, CalculatedLocation.getState0(handle));
            assertEquals(0.0, CalculatedLocation.getAccuracy0(handle), 0.0);
            assertEquals(0.0, CalculatedLocation.getHeading0(handle), 0.0);
            assertEquals(0.0, CalculatedLocation.getHeadingAccuracy0(handle), 0.0);
            assertEquals(0, CalculatedLocation.getHeadingAccuracyClass0(handle));
            assertEquals(0, CalculatedLocation.getTimestamp0(handle));
            assertNull(CalculatedLocation.serializeCalculatedLocation0(handle));
        }
        assertEquals("a plain location is no calculated location", 0,
                CalculatedLocation.getState0(new Location(1, 2).getCppSharedPtr()));
        assertTrue("a site handle where a level belongs is no level",
                new Location(1, 2, site, building, site).getLevel() == null);
    }
}
