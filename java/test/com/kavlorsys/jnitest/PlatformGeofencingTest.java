package com.kavlorsys.jnitest;

import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.geofence.GeofenceServiceEvent;
import com.kavlorsys.core.geometry.GeoCircle;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.platform.PlatformLocationSupplier;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The platform's geofencing from Java, through the location data supplier's natives. */
public class PlatformGeofencingTest {
    private static final String CAMPUS_ID = "1a5c4787-6f98-35d7-910c-036d55f8574c";
    private static final String CAMPUS = "Campus Belvédère";

    private static OfflineSampleSite sample;

    @BeforeClass
    public static void startSampleSite() throws Exception {
        sample = new OfflineSampleSite("en");
    }

    @AfterClass
    public static void stopSampleSite() {
        sample.stop();
    }

    private static List<String> identifiers(List<?> registrations) {
        List<String> identifiers = new ArrayList<>();
        for (Object registration : registrations) {
            identifiers.add(((GeofenceServiceEvent) registration).id);
        }
        return identifiers;
    }

    @Test
    public void aPlatformEnterReachesTheListenerAndThePlatformIsToldWhatToWatch() throws Exception {
        CppSharedPtr manager = sample.kavlor.getCppGeofenceManager0(sample.core);
        GeofenceManagerImpl geofences = new GeofenceManagerImpl(manager);
        GeofenceTest.RecordingGeofenceListener listener = new GeofenceTest.RecordingGeofenceListener();
        CppSharedPtr registration = geofences.addListener(listener);
        PlatformLocationSupplier platform = new PlatformLocationSupplier();
        LocationDataSupplierImpl input =
                new LocationDataSupplierImpl(sample.kavlor.getCppLocationDataSupplier0(sample.core));
        CppSharedPtr platformHandle = input.setPlatformSupplier(platform);
        SampleSiteProbe.startGeofencing0(manager);

        input.advertiseGeofenceEvent(new GeofenceServiceEvent(CAMPUS_ID, new GeoCircle(46.52206297, 6.62824762, 70.0),
                0, System.currentTimeMillis() / 1000));
        assertTrue("the Enter reached the Java listener",
                Conditions.collectUntil(() -> listener.events().contains(GeofenceEvent.ENTER + ":" + CAMPUS)));
        assertTrue("the platform was asked to watch the campus", Conditions.collectUntil(() -> {
            List<List<?>> lists = platform.getRegistrations();
            return !lists.isEmpty() && identifiers(lists.get(lists.size() - 1)).contains(CAMPUS_ID);
        }));
        geofences.removeListener(registration);
        platformHandle.get();  // the platform side stays installed until here
    }
}
