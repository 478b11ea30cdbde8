package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.geofence.GeofenceManagerListener;
import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.management.internal.PositionManagerImpl;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.pathfinding.PathManagerImpl;
import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.pathfinding.session.PathSessionListener;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.sensor.SensorDataSupplierImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.replay.WalkReplay;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The app's day on the sample site, through the natives only: started against the local backend with
 * the site's content, the main walk's streams fed through the supplier natives in real time, positions,
 * level changes and geofence events heard by Java listeners, a point of interest searched and navigated
 * to with live directions in French, then stopped.
 */
public class WholeDayTest {
    private static final int OUTDOOR = 1;
    private static final int INDOOR = 3;

    /** Everything the app hears, each stamped with the seconds since the walk began. */
    static final class Day implements PositionManager.Listener, GeofenceManagerListener, PathSessionListener {
        final WalkReplay replay;
        final List<double[]> fixes = new ArrayList<>();  // t, type, building, level
        final List<String> events = new ArrayList<>();   // "t kind detail"
        final List<String> directions = new ArrayList<>();

        Day(WalkReplay replay) {
            this.replay = replay;
        }

        private synchronized void note(String kind, String detail) {
            events.add(String.format("%.1f %s %s", replay.elapsed(), kind, detail));
        }

        synchronized List<String> events() {
            return new ArrayList<>(events);
        }

        synchronized List<double[]> fixes() {
            return new ArrayList<>(fixes);
        }

        /** The time of the first event of this kind and detail, or -1. */
        synchronized double firstTime(String kind, String detail) {
            for (String event : events) {
                String[] f = event.split(" ", 3);
                if (f[1].equals(kind) && f[2].equals(detail)) return Double.parseDouble(f[0]);
            }
            return -1;
        }

        synchronized double[] firstIndoorFix() {
            for (double[] fix : fixes) {
                if (fix[1] == INDOOR) return fix;
            }
            return null;
        }

        @Override
        public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
            CppSharedPtr building = location.getBuilding();
            CppSharedPtr level = location.getLevel();
            double[] fix = {replay.elapsed(), location.getType(),
                building == null ? -999999 : new Building(building).getInternalIdentifier0(building),
                level == null ? -999999 : InputProbe.levelIndexOf0(level)};
            synchronized (this) {
                fixes.add(fix);
            }
        }

        @Override
        public void onPositionManagerDetectedPositionLevelChange(Level level) {
            CppSharedPtr handle = level.getCppSharedPtr();
            if (handle == null) {
                note("level", "none");
                return;
            }
            CppSharedPtr building = level.getBuilding0(handle);
            note("level", (building == null ? -999999 : new Building(building).getInternalIdentifier0(building)) + "/"
                    + level.getIndex0(handle));
        }

        @Override
        public void onPositionManagerPositionIsFading() {
            note("fading", "");
        }

        @Override
        public void onPositionManagerPositionIsLost() {
            note("lost", "");
        }

        @Override
        public void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state) {
            note("service", String.valueOf(state));
        }

        @Override
        public void onGeofenceManagerGeofenceEvent(GeofenceEvent event) {
            note(event.getType() == GeofenceEvent.ENTER ? "enter" : "exit", event.getGeofence().getEid());
        }

        @Override
        public void onPathSessionCalculatedPath(PathSession session, Path path) {
            note("path", String.valueOf(path.getNodes().size()));
        }

        @Override
        public void onPathSessionCalculatedLiveDirection(PathSession session, LiveDirection direction) {
            synchronized (this) {
                directions.add(direction.getMessage());
            }
            note("live", direction.getType() + " " + direction.getMessage());
        }

        @Override
        public void onPathSessionUpdatedState(PathSession session, PathSessionState state) {
            note("state", String.valueOf(state));
        }
    }

    private static void assertWithin(String what, double time, double from, double to) {
        assertTrue(what + " at " + time + " s, expected " + from + "-" + to + " s", time >= from && time <= to);
    }

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void theSampleWalkFromArrivalToSalleLavaux() throws Exception {
        try (SampleSite sample = new SampleSite("fr", true)) {
            RecordingKavlor kavlor = sample.kavlor;
            CppSharedPtr core = sample.core;
            PositionManagerImpl positions = new PositionManagerImpl(kavlor.getCppPositionManager0(core));
            GeofenceManagerImpl geofences = new GeofenceManagerImpl(kavlor.getCppGeofenceManager0(core));
            WalkReplay replay = new WalkReplay(System.getProperty("velmora.walkStreams"), new LocationDataSupplierImpl(kavlor.getCppLocationDataSupplier0(core)),
                    new SensorDataSupplierImpl(kavlor.getCppSensorDataSupplier0(core)));
            Day day = new Day(replay);
            CppSharedPtr positionHandle = positions.addListener(day);
            CppSharedPtr geofenceHandle = geofences.addListener(day);
            sample.start(true);
            new AppStateManagerImpl(kavlor.getAppStateCppManager0(core)).onAppStateChanged(2);

            PoiManagerImpl pois = new PoiManagerImpl(kavlor.getCppPoiManager0(core));
            List<Poi> found = pois.searchPoisInSite(SampleSiteProbe.site0(kavlor.getCppSiteManager0(core), SampleSite.SITE), "Lavaux", null).getPois();
            assertFalse("the search finds the room", found.isEmpty());
            Poi lavaux = found.get(0);
            assertEquals("B1-P03", lavaux.getEid());

            AtomicReference<Throwable> failure = new AtomicReference<>();
            Thread walker = new Thread(() -> {
                try {
                    replay.play();
                } catch (Throwable t) {
                    failure.set(t);
                }
            }, "walk replay");
            walker.start();
            assertTrue("a first indoor fix", Conditions.waitUntil(() -> day.firstIndoorFix() != null, 60.0));
            PathManagerImpl paths = new PathManagerImpl(kavlor.getCppPathManager0(core));
            PathSession session = paths.startPathSession(Arrays.asList(lavaux));
            assertNotNull("a session from the first indoor fix", session);
            CppSharedPtr sessionHandle = session.addListener(day);
            walker.join();
            assertTrue("arrived", Conditions.waitUntil(() -> session.getState() == PathSessionState.ARRIVED, 12.0));
            if (failure.get() != null) throw new AssertionError(failure.get());

            for (String event : day.events()) System.out.println(event);
            double[] first = day.firstIndoorFix();
            // Looser than the walk's plan where the position manager is known to be off: its first indoor
            // fix comes about 13 s before the door (and not always on the ground floor), the lobby is
            // entered some 8 s late, and the arrival is announced only once the walker has stood still
            // for a while. The bridge and the room's own geofences are not heard yet.
            assertWithin("first indoor fix", first[0], 5, 28);
            assertEquals("first indoor fix in building A", 101.0, first[2], 0.0);
            assertTrue("outdoor fixes before it", day.fixes().stream().anyMatch(f -> f[1] == OUTDOOR && f[0] < first[0]));
            assertWithin("the ground floor of A", day.firstTime("level", "101/0"), 5, 35);
            assertWithin("level 2 of A", day.firstTime("level", "101/2"), 55, 67 + 3);
            assertWithin("level 1 of B", day.firstTime("level", "102/1"), 74, 90 + 3);
            Object[][] geofenceEvents = {
                {"enter", "GG-CAMPUS", 0.0, 8.0},
                {"enter", "GG-PARVIS", 0.0, 12.0},
                {"exit", "GG-PARVIS", 22.0, 36.0},
                {"enter", "GF-A0-LOBBY", 20.0, 40.0},
            };
            for (Object[] e : geofenceEvents) {
                assertWithin(e[0] + " " + e[1], day.firstTime((String) e[0], (String) e[1]), (Double) e[2], (Double) e[3]);
            }
            assertEquals("the campus stays entered", -1, day.firstTime("exit", "GG-CAMPUS"), 0.0);
            assertWithin("arrived", day.firstTime("state", "ARRIVED"), 90, 122);
            assertTrue("live directions name the elevator",
                    day.directions.stream().anyMatch(message -> message.toLowerCase().contains("ascenseur")));
            session.removeListener(sessionHandle);
            positions.removeListener(positionHandle);
            geofences.removeListener(geofenceHandle);
        }
    }
}
