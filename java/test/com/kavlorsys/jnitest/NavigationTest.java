package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.pathfinding.PathManagerImpl;
import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.model.PathNode;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.pathfinding.session.PathSessionListener;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** Routes and a navigation session on the sample site from Java, in German. */
public class NavigationTest {
    private static OfflineSampleSite sample;
    private static PathManagerImpl paths;
    private static CppSharedPtr pathManager;
    private static Poi lavaux;
    private static Poi reception;

    @BeforeClass
    public static void startSampleSite() throws Exception {
        sample = new OfflineSampleSite("de");
        SampleSiteProbe.startNavigation0(sample.core);
        pathManager = sample.kavlor.getCppPathManager0(sample.core);
        paths = new PathManagerImpl(pathManager);
        PoiManagerImpl pois = new PoiManagerImpl(sample.kavlor.getCppPoiManager0(sample.core));
        lavaux = pois.getPoiWithExternalIdentifier(sample.site(), "B1-P03");
        reception = pois.getPoiWithExternalIdentifier(sample.site(), "A0-P02");
        assertNotNull(lavaux);
        assertNotNull(reception);
    }

    @AfterClass
    public static void stopSampleSite() {
        sample.stop();
    }

    private static void locate(double x, double y, int building, int level) {
        SampleSiteProbe.locate0(pathManager, OfflineSampleSite.latitudeAt(y), OfflineSampleSite.longitudeAt(x), building, level);
    }

    /** Remembers what a session tells it, as "state:NAME", "path" and "live:TYPE", and the threads. */
    static final class RecordingSessionListener implements PathSessionListener {
        private final List<String> events = new ArrayList<>();
        private final List<Thread> threads = new ArrayList<>();

        @Override
        public synchronized void onPathSessionCalculatedPath(PathSession session, Path path) {
            events.add("path:" + path.getNodes().size());
            threads.add(Thread.currentThread());
        }

        @Override
        public synchronized void onPathSessionCalculatedLiveDirection(PathSession session, LiveDirection direction) {
            events.add("live:" + direction.getType());
            threads.add(Thread.currentThread());
        }

        @Override
        public synchronized void onPathSessionUpdatedState(PathSession session, PathSessionState state) {
            events.add("state:" + state);
            threads.add(Thread.currentThread());
        }

        synchronized List<String> events() {
            return new ArrayList<>(events);
        }

        synchronized List<Thread> threads() {
            return new ArrayList<>(threads);
        }
    }

    @Test
    public void aRouteToAPointOfInterestTakesTheElevatorAndTheBridge() {
        locate(1.2, 7.0, OfflineSampleSite.BUILDING_A, 0);
        Path path = paths.calculatePath(Arrays.asList(lavaux));
        assertNotNull(path);
        assertSame("the latest calculated location", CalculatedLocation.class, path.getSource().getClass());
        assertSame(Poi.class, path.getDestination().getClass());
        boolean portal = false;
        for (PathNode node : path.getMetroNodes()) {
            portal |= node.isPortal();
        }
        assertTrue("the route changes level", portal);
        assertFalse(path.getDirections().isEmpty());
        assertTrue(path.getWalkingDistance() > 50.0);

        LocationAware entrance = (LocationAware) path.getSource();
        Path nearer = paths.calculatePath(entrance, Arrays.asList(lavaux, reception));
        assertNotNull(nearer);
        assertEquals("A0-P02", ((Poi) nearer.getDestination()).getEid());
        double distance = paths.getApproximateDistance(entrance, lavaux);
        assertTrue(distance > 50.0);
        List<LocationAware> none = Collections.emptyList();
        assertNull(paths.calculatePath(none));
        assertNull(paths.startPathSession(none));
        assertEquals(-999999.0, new PathManagerImpl(null).getApproximateDistance(entrance, lavaux), 0.0);
    }

    @Test
    public void aSessionReachesItsJavaListenerUntilItArrives() throws Exception {
        locate(1.2, 7.0, OfflineSampleSite.BUILDING_A, 0);
        PathSession session = paths.startPathSession(Arrays.asList(lavaux));
        assertNotNull(session);
        assertEquals(PathSessionState.ACTIVE, session.getState());
        assertSame(Poi.class, session.getDestination().getClass());
        assertSame(Location.class, session.getSource().getClass());
        Path current = session.getCurrentPath();
        assertNotNull(current);
        assertFalse("each read is a copy", current.isEqual(session.getCurrentPath()));
        LiveDirection live = session.getLiveDirection();
        assertNotNull(live);
        assertFalse(live.getMessage().isEmpty());

        RecordingSessionListener listener = new RecordingSessionListener();
        CppSharedPtr registration = session.addListener(listener);
        assertTrue(Conditions.collectUntil(() -> listener.events().size() >= 3));
        List<String> joined = listener.events();
        assertEquals("state:ACTIVE", joined.get(0));
        assertTrue(joined.get(1), joined.get(1).startsWith("path:"));
        assertTrue(joined.get(2), joined.get(2).startsWith("live:"));
        assertNotSame(Thread.currentThread(), listener.threads().get(0));

        locate(55.5, 3.15, OfflineSampleSite.BUILDING_B, 1);
        SampleSiteProbe.tickNavigation0(pathManager);
        assertTrue(Conditions.collectUntil(() -> listener.events().contains("state:ARRIVED")));
        assertEquals(PathSessionState.ARRIVED, session.getState());
        assertTrue(listener.events().contains("live:ARRIVED"));
        session.abort();
        assertEquals("a finished session stays finished", PathSessionState.ARRIVED, session.getState());
        session.removeListener(registration);
    }

    @Test
    public void abortingAndMissingHandles() throws Exception {
        locate(1.2, 7.0, OfflineSampleSite.BUILDING_A, 0);
        PathSession session = paths.startPathSession(Arrays.asList(reception));
        RecordingSessionListener listener = new RecordingSessionListener();
        CppSharedPtr registration = session.addListener(listener);
        session.abort();
        assertEquals(PathSessionState.ABORTED, session.getState());
        assertTrue(Conditions.collectUntil(() -> listener.events().contains("state:ABORTED")));
        session.abort();
        assertTrue(NativeProbe.drainGlobalQueue0());
        long aborts = listener.events().stream().filter("state:ABORTED"::equals).count();
        assertEquals("a second abort tells nothing", 1, aborts);

        PathSession none = new PathSession(null);
        assertEquals(PathSessionState.CREATED, none.getState());
        assertNull(none.getCurrentPath());
        assertNull(none.getLiveDirection());
        assertNull(none.addListener(listener));
        session.removeListener(registration);
    }
}
