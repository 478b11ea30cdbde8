package com.kavlorsys.jnitest;

import com.kavlorsys.core.geofence.GeofenceEvent;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.replay.AppDay;
import com.kavlorsys.replay.DayContent;
import java.io.IOException;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * Everything the app hears during its day, each stamped with the seconds of the walk, and the backend's
 * requests counted at each step of the day.
 */
final class DayRecord implements AppDay.Listener {
    static final int OUTDOOR = 1;
    static final int INDOOR = 3;

    private final RegistrationBackend backend;
    private AppDay day;
    private final List<double[]> fixes = new ArrayList<>();  // t, type, building, level, lat, lon
    private final List<String> events = new ArrayList<>();   // "t kind detail"
    private final List<String> directions = new ArrayList<>();
    private final Map<String, Integer> requestsAtStep = new HashMap<>();

    DayRecord(RegistrationBackend backend) {
        this.backend = backend;
    }

    /** A backend serving the sample site's content with analytics enabled, and answering location sharing. */
    static RegistrationBackend backend(java.nio.file.Path folder) throws IOException {
        java.nio.file.Path content = folder.resolve("content");
        DayContent.write(Paths.get(RegistrationBackend.sampleContent()), content);
        return new RegistrationBackend("accept", "--sharing", "--content", content.toString(), "client-1");
    }

    AppDay.Settings settings(double speed) {
        AppDay.Settings settings = new AppDay.Settings();
        settings.baseUrl = backend.baseUrl();
        settings.walkStreams = System.getProperty("velmora.walkStreams");
        settings.speed = speed;
        return settings;
    }

    void setDay(AppDay day) {
        this.day = day;
    }

    private synchronized void note(String kind, String detail) {
        events.add(String.format(Locale.ROOT, "%.1f %s %s", day.elapsed(), kind, detail));
    }

    synchronized List<String> events() {
        return new ArrayList<>(events);
    }

    synchronized List<double[]> fixes() {
        return new ArrayList<>(fixes);
    }

    synchronized List<String> directions() {
        return new ArrayList<>(directions);
    }

    /** The backend's requests received between two steps of the day. */
    List<String> requestsBetween(String from, String to) {
        List<String> all = backend.requests();
        Integer first;
        Integer last;
        synchronized (this) {
            first = requestsAtStep.get(from);
            last = requestsAtStep.get(to);
        }
        int end = last == null ? all.size() : Math.min(last, all.size());
        return new ArrayList<>(all.subList(first == null ? end : Math.min(first, end), end));
    }

    /** The time of the first event of this kind and detail, or -1. */
    synchronized double firstTime(String kind, String detail) {
        return firstTimeFrom(kind, detail, Double.NEGATIVE_INFINITY);
    }

    /** The time of the first event of that kind and detail at or after the time given, or -1. */
    synchronized double firstTimeFrom(String kind, String detail, double from) {
        for (String event : events) {
            String[] f = event.split(" ", 3);
            if (f[1].equals(kind) && f[2].equals(detail) && Double.parseDouble(f[0]) >= from) {
                return Double.parseDouble(f[0]);
            }
        }
        return -1;
    }

    /** The time of the first path calculated no longer than this, or -1. */
    synchronized double firstPathWithin(double metres) {
        for (String event : events) {
            String[] f = event.split(" ");
            if (f[1].equals("path") && Double.parseDouble(f[4]) <= metres) return Double.parseDouble(f[0]);
        }
        return -1;
    }

    /** The fixes reported between two times of the walk, both included. */
    synchronized List<double[]> fixesBetween(double from, double to) {
        List<double[]> found = new ArrayList<>();
        for (double[] fix : fixes) {
            if (fix[0] >= from && fix[0] <= to) found.add(fix);
        }
        return found;
    }

    /** The geofences whose events do not alternate between entry and exit, beginning with an entry. */
    synchronized List<String> geofencesOutOfStep() {
        Map<String, String> last = new HashMap<>();
        List<String> found = new ArrayList<>();
        for (String event : events) {
            String[] f = event.split(" ", 3);
            if (!f[1].equals("enter") && !f[1].equals("exit")) continue;
            String expected = "enter".equals(last.get(f[2])) ? "exit" : "enter";
            if (!f[1].equals(expected) && !found.contains(f[2])) found.add(f[2]);
            last.put(f[2], f[1]);
        }
        return found;
    }

    synchronized double[] firstIndoorFix() {
        for (double[] fix : fixes) {
            if (fix[1] == INDOOR) return fix;
        }
        return null;
    }

    @Override
    public void onStep(String step, String text) {
        int count = backend.requests().size();
        synchronized (this) {
            requestsAtStep.put(step, count);
        }
        note("step", step);
    }

    @Override
    public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
        CppSharedPtr building = location.getBuilding();
        CppSharedPtr level = location.getLevel();
        double[] fix = {day.elapsed(), location.getType(),
            building == null ? -999999 : new Building(building).getInternalIdentifier0(building),
            level == null ? -999999 : new Level(level).getIndex0(level), location.getLat(), location.getLon()};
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
        note("path", String.format(Locale.ROOT, "%d nodes %.2f m", path.getNodes().size(), path.getWalkingDistance()));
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
