package com.kavlorsys.demo;

import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.geofence.GeofenceManagerListener;
import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.management.internal.PositionManagerImpl;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.KavlorEnvironment;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.nativecore.wrappers.Klog;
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
import com.kavlorsys.core.site.SiteManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.replay.WalkReplay;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * An app's day on the sample site, through the natives only: started against the local backend that
 * serves the site's content, the main walk replayed in real time through the supplier natives, what the
 * app hears printed as it arrives (positions once a second, level changes, geofence events, the
 * navigation session to "Salle Lavaux" with its live directions in French), then stopped.
 *
 * Usage: DayDemo baseUrl walkStreamsFile
 */
public final class DayDemo implements PositionManager.Listener, GeofenceManagerListener, PathSessionListener {
    private static final String[] TYPES = {"unknown", "outdoor", "transition", "indoor"};

    private final WalkReplay replay;
    private volatile boolean indoors;
    private double lastPrinted = -1;
    private String lastLevel = "";
    private String lastDirection = "";

    private DayDemo(WalkReplay replay) {
        this.replay = replay;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("velmora");
        Klog.setLoggerLevel(4);  // warnings and errors only, so the day reads plainly
        Kavlor kavlor = new Kavlor();
        KavlorParams params = new KavlorParams();
        params.setInternalFilesPath(Files.createTempDirectory("velmora-day").toString());
        params.setEnvironment(KavlorEnvironment.DEVELOPMENT);
        params.setBaseUrl(args[0]);
        params.setClientIntIdentifier("demo-client");
        params.setDeviceId("demo-device");
        params.setPreferredLanguage("fr");
        Map<KavlorEnvironment, String> credentials = new HashMap<>();
        credentials.put(KavlorEnvironment.DEVELOPMENT, "demo-secret");
        params.setEnvironmentClientCredentialMap(credentials);
        CppSharedPtr core = kavlor.createCppKavlorObject0(params);

        WalkReplay replay = new WalkReplay(args[1], new LocationDataSupplierImpl(kavlor.getCppLocationDataSupplier0(core)),
                new SensorDataSupplierImpl(kavlor.getCppSensorDataSupplier0(core)));
        DayDemo day = new DayDemo(replay);
        PositionManagerImpl positions = new PositionManagerImpl(kavlor.getCppPositionManager0(core));
        GeofenceManagerImpl geofences = new GeofenceManagerImpl(kavlor.getCppGeofenceManager0(core));
        CppSharedPtr positionHandle = positions.addListener(day);
        CppSharedPtr geofenceHandle = geofences.addListener(day);

        say("Starting against " + args[0]);
        kavlor.startCppKavlor0(core);
        if (!kavlor.waitUntil0(core, new int[] {42}, new int[] {0, 2, 6}, 60.0)) {
            say("the sample site's content did not arrive; stopping");
            kavlor.stopCppKavlor0(core);
            return;
        }
        new AppStateManagerImpl(kavlor.getAppStateCppManager0(core)).onAppStateChanged(2);
        CppSharedPtr site = new SiteManagerImpl().getSiteFromInternalIdentifier0(kavlor.getCppSiteManager0(core), 42);
        List<Poi> found = new PoiManagerImpl(kavlor.getCppPoiManager0(core)).searchPoisInSite(site, "Lavaux", null).getPois();
        say("Search \"Lavaux\": " + (found.isEmpty() ? "nothing" : found.get(0).getTitle() + " (" + found.get(0).getEid() + ")"));

        Thread walker = new Thread(() -> {
            try {
                replay.play();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }, "walk replay");
        say("Walking (about two minutes, in real time)");
        walker.start();
        PathSession session = null;
        CppSharedPtr sessionHandle = null;
        while (walker.isAlive()) {
            if (session == null && day.indoors && !found.isEmpty()) {
                session = new PathManagerImpl(kavlor.getCppPathManager0(core)).startPathSession(Arrays.asList(found.get(0)));
                if (session != null) {
                    day.note("navigation to " + found.get(0).getTitle() + " started");
                    sessionHandle = session.addListener(day);
                }
            }
            walker.join(100);
        }
        if (session != null) {
            for (int i = 0; i < 100 && session.getState() != PathSessionState.ARRIVED; i++) Thread.sleep(100);
            say("Navigation ends " + session.getState());
            session.removeListener(sessionHandle);
        }
        positions.removeListener(positionHandle);
        geofences.removeListener(geofenceHandle);
        say("Stopping");
        kavlor.stopCppKavlor0(core);
    }

    private static void say(String text) {
        System.out.println("\n-- " + text);
        System.out.flush();
    }

    private synchronized void note(String text) {
        System.out.printf("%6.1f s  %s%n", replay.elapsed(), text);
        System.out.flush();
    }

    private static String place(CppSharedPtr building, CppSharedPtr level) {
        if (building == null) return "outdoors";
        String name = new Building(building).getExternalIdentifier0(building);
        return level == null ? name : name + " level " + new Level(level).getIndex0(level);
    }

    @Override
    public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
        int type = location.getType();
        if (type == 3) indoors = true;
        double now = replay.elapsed();
        synchronized (this) {
            if (now - lastPrinted < 1.0) return;
            lastPrinted = now;
        }
        note(String.format("position %.6f, %.6f ±%.0f m, %s, %s", location.getLat(), location.getLon(),
                location.getAccuracy(), type >= 0 && type < TYPES.length ? TYPES[type] : "?",
                place(location.getBuilding(), location.getLevel())));
    }

    @Override
    public void onPositionManagerDetectedPositionLevelChange(Level level) {
        CppSharedPtr handle = level.getCppSharedPtr();
        String text = handle == null ? "no level" : place(level.getBuilding0(handle), handle);
        synchronized (this) {
            if (text.equals(lastLevel)) return;
            lastLevel = text;
        }
        note("level change: " + text);
    }

    @Override
    public void onPositionManagerPositionIsFading() {
        note("position fading");
    }

    @Override
    public void onPositionManagerPositionIsLost() {
        note("position lost");
    }

    @Override
    public void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state) {
        note("positioning service " + state);
    }

    @Override
    public void onGeofenceManagerGeofenceEvent(GeofenceEvent event) {
        note((event.getType() == GeofenceEvent.ENTER ? "entered " : "left ") + event.getGeofence().getTitle() + " ("
                + event.getGeofence().getEid() + ")");
    }

    @Override
    public void onPathSessionCalculatedPath(PathSession session, Path path) {}

    @Override
    public void onPathSessionCalculatedLiveDirection(PathSession session, LiveDirection direction) {
        String text = direction.getMessage();
        synchronized (this) {
            if (text.equals(lastDirection)) return;
            lastDirection = text;
        }
        note("direction: " + text);
    }

    @Override
    public void onPathSessionUpdatedState(PathSession session, PathSessionState state) {
        note("navigation " + state);
    }
}
