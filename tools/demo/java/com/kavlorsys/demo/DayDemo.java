package com.kavlorsys.demo;

import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.nativecore.wrappers.Klog;
import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.replay.AppDay;
import com.kavlorsys.replay.TrackPicture;
import java.nio.file.Paths;

/**
 * An app's day on the sample site, printed as the app sees it: the two starts (online, then offline on
 * the stored session), positions once a second, level changes, geofence events, the navigation session
 * to "Salle Lavaux" with its live directions in French, connectivity coming back with location sharing,
 * and the stop; at the end, the walked track as a picture beside the floor plans.
 *
 * Usage: DayDemo baseUrl walkStreamsFile pictureFolder
 */
public final class DayDemo implements AppDay.Listener {
    private static final String[] TYPES = {"unknown", "outdoor", "transition", "indoor"};
    /** The day's steps printed as headings; the others are timed lines of the walk. */
    private static final java.util.Set<String> HEADINGS = new java.util.HashSet<>(java.util.Arrays.asList(
            AppDay.STARTED_ONLINE, AppDay.CONTENT_STORED, AppDay.STOPPED_ONLINE, AppDay.STARTING_OFFLINE,
            AppDay.STARTED_OFFLINE, AppDay.WALK_STARTED, AppDay.STOPPING, AppDay.STOPPED, AppDay.STARTED_NEXT_MORNING,
            AppDay.STOPPED_NEXT_MORNING));

    private AppDay day;
    private TrackPicture picture;
    private java.nio.file.Path pictureFile;
    private boolean pictureWritten;
    private double lastPrinted = -1;
    private String lastLevel = "";
    private String lastDirection = "";

    public static void main(String[] args) throws Exception {
        System.loadLibrary("velmora");
        Klog.setLoggerLevel(4);  // warnings and errors only, so the day reads plainly
        AppDay.Settings settings = new AppDay.Settings();
        settings.baseUrl = args[0];
        settings.walkStreams = args[1];
        settings.clientIdentifier = "demo-client";
        settings.clientCredential = "demo-secret";
        settings.deviceIdentifier = "demo-device";
        DayDemo demo = new DayDemo();
        demo.pictureFile = Paths.get(args[2]).toAbsolutePath().resolve("day-track.svg");
        demo.day = new AppDay(settings, demo);
        demo.day.run();
        if (demo.pictureWritten) System.out.println("\n-- The track, beside the floor plans: " + demo.pictureFile);
    }

    @Override
    public void onStep(String step, String text) {
        if (step.equals(AppDay.STARTED_OFFLINE)) {
            picture = new TrackPicture(day.kavlor().getCppSiteManager0(day.core()),
                    day.kavlor().getCppPoiManager0(day.core()), AppDay.SITE);
        }
        // Drawn while the site's managers still run.
        if (step.equals(AppDay.STOPPING) && picture != null) {
            try {
                picture.writeSvg(pictureFile);
                pictureWritten = true;
            } catch (java.io.IOException e) {
                System.out.println("the track picture could not be written: " + e.getMessage());
            }
        }
        if (HEADINGS.contains(step)) {
            System.out.println("\n-- " + text);
        } else {
            note(text);
        }
        System.out.flush();
    }

    private synchronized void note(String text) {
        System.out.printf("%6.1f s  %s%n", day.elapsed(), text);
        System.out.flush();
    }

    private static String place(CppSharedPtr building, CppSharedPtr level) {
        if (building == null) return "outdoors";
        String name = new Building(building).getExternalIdentifier0(building);
        return level == null ? name : name + " level " + new Level(level).getIndex0(level);
    }

    @Override
    public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
        double now = day.elapsed();
        if (picture != null) picture.add(now, location);
        synchronized (this) {
            if (now - lastPrinted < 1.0) return;
            lastPrinted = now;
        }
        int type = location.getType();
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
