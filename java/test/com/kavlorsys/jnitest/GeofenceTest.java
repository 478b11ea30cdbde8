package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geofence.Geofence;
import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.geofence.GeofenceManagerListener;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The geofence natives against the sample site's stored geofences. */
public class GeofenceTest {
    private static final String LOBBY = "Hall d'entrée";

    private static OfflineSampleSite sample;
    private static GeofenceManagerImpl geofences;

    @BeforeClass
    public static void startSampleSite() throws Exception {
        sample = new OfflineSampleSite("en");
        geofences = new GeofenceManagerImpl(sample.kavlor.getCppGeofenceManager0(sample.core));
    }

    @AfterClass
    public static void stopSampleSite() {
        sample.stop();
    }

    private static Set<String> titles(List<Geofence> list) {
        Set<String> titles = new HashSet<>();
        for (Geofence geofence : list) {
            titles.add(geofence.getTitle());
        }
        return titles;
    }

    @Test
    public void storedGlobalAndLevelGeofences() {
        List<Geofence> global = geofences.getGlobalGeofences();
        assertEquals(Set.of("Campus Belvédère", "Parvis", "Gare de Lausanne"), titles(global));
        for (Geofence geofence : global) {
            assertTrue(geofence.isGlobal());
            assertFalse(geofence.isInside());
        }
        List<Geofence> level = geofences.getLevelGeofences(sample.site());
        assertEquals(6, level.size());
        assertTrue(titles(level).contains(LOBBY));
        assertTrue("a geofence without a name is titled by its title", titles(level).contains("Point info"));
        for (Geofence geofence : level) {
            assertFalse(geofence.isGlobal());
        }
    }

    /** Remembers each event it is told of, as "type:title", and the thread it came on. */
    static final class RecordingGeofenceListener implements GeofenceManagerListener {
        private final List<String> events = new ArrayList<>();
        private final List<Thread> threads = new ArrayList<>();
        private final List<GeofenceEvent> received = new ArrayList<>();

        @Override
        public synchronized void onGeofenceManagerGeofenceEvent(GeofenceEvent event) {
            Geofence geofence = event.getGeofence();
            events.add(event.getType() + ":" + (geofence == null ? "none" : geofence.getTitle()));
            threads.add(Thread.currentThread());
            received.add(event);
        }

        synchronized List<String> events() {
            return new ArrayList<>(events);
        }

        synchronized List<Thread> threads() {
            return new ArrayList<>(threads);
        }

        synchronized List<GeofenceEvent> received() {
            return new ArrayList<>(received);
        }
    }

    @Test
    public void enterThenExitReachTheJavaListenerInOrder() throws Exception {
        RecordingGeofenceListener listener = new RecordingGeofenceListener();
        CppSharedPtr registration = geofences.addListener(listener);
        CppSharedPtr manager = sample.kavlor.getCppGeofenceManager0(sample.core);
        long t0 = System.currentTimeMillis() / 1000;
        // In the lobby of building A, then far away in building B a while later.
        SampleSiteProbe.checkGeofenceLocation0(manager, OfflineSampleSite.latitudeAt(7.0), OfflineSampleSite.longitudeAt(5.0),
                OfflineSampleSite.SITE, OfflineSampleSite.BUILDING_A, 0, t0);
        assertTrue(Conditions.collectUntil(() -> listener.events().contains(GeofenceEvent.ENTER + ":" + LOBBY)));
        assertTrue(titles(geofences.getInsideGeofences()).contains(LOBBY));
        for (Geofence inside : geofences.getInsideGeofences()) {
            assertTrue(inside.isInside());
        }
        GeofenceEvent enter = listener.received().get(listener.events().indexOf(GeofenceEvent.ENTER + ":" + LOBBY));
        assertTrue(enter.toString().contains("Enter"));
        assertNotSame(Thread.currentThread(), listener.threads().get(0));

        SampleSiteProbe.checkGeofenceLocation0(manager, OfflineSampleSite.latitudeAt(3.15), OfflineSampleSite.longitudeAt(55.85),
                OfflineSampleSite.SITE, OfflineSampleSite.BUILDING_B, 1, t0 + 120);
        assertTrue(Conditions.collectUntil(() -> listener.events().contains(GeofenceEvent.EXIT + ":" + LOBBY)));
        List<String> events = listener.events();
        assertTrue(events.toString(), events.indexOf(GeofenceEvent.ENTER + ":" + LOBBY)
                < events.indexOf(GeofenceEvent.EXIT + ":" + LOBBY));
        assertFalse(titles(geofences.getInsideGeofences()).contains(LOBBY));
        geofences.removeListener(registration);
    }

    @Test
    public void missingHandlesGiveTheNeutralValue() {
        assertNull(geofences.getLevelGeofences(null));
        GeofenceManagerImpl detached = new GeofenceManagerImpl(null);
        assertNull(detached.getInsideGeofences());
        assertNull(detached.addListener(event -> {}));
        assertNull(new Geofence(null).getTitle());
        assertFalse(new Geofence(null).isInside());
        GeofenceEvent noEvent = new GeofenceEvent(null);
        assertEquals(0, noEvent.getType());
        assertNull(noEvent.getGeofence());
        assertNotNull(geofences.getGlobalGeofences());
    }
}
