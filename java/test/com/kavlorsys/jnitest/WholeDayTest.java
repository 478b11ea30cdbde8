package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.replay.AppDay;
import com.kavlorsys.replay.FloorArea;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The app's day on the sample site (the day the demo prints), in real time under the JNI checks: two
 * starts, the second offline on the stored session, the main walk, the search and the navigation session
 * in French, location sharing and the uploads once connectivity is back.
 */
public class WholeDayTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    /** The milestones of the walk that were missed, each with what was seen. */
    private static final class Milestones {
        final List<String> missed = new ArrayList<>();

        void check(String what, boolean held) {
            if (!held) missed.add(what);
        }

        void within(String what, double time, double from, double to) {
            check(what + " at " + time + " s, expected " + from + "-" + to + " s", time >= from && time <= to);
        }
    }

    /**
     * The session arrives once its route enters the room within the arrival threshold (3 m): so a route
     * that short must end the session at once, and the estimate must lie that near when it ends.
     */
    private static void checkArrival(Milestones milestones, DayRecord record, AppDay.Outcome outcome) {
        double threshold = 3.0;
        double arrived = record.firstTime("state", "ARRIVED");
        double shortRoute = record.firstPathWithin(threshold - 0.2);
        System.out.println("arrival at " + arrived + " s, first route under " + threshold + " m at " + shortRoute + " s");
        milestones.check("arrived, not " + outcome.finalState + ", once the route was short",
                shortRoute == -1 || outcome.finalState == PathSessionState.ARRIVED);
        if (shortRoute != -1) milestones.within("arrived", arrived, 0, shortRoute + 0.2);
        milestones.check("the session arrives, not " + outcome.finalState, arrived != -1);
        if (arrived == -1) return;
        milestones.within("arrived", arrived, 97 - 3, 122);
        FloorArea room = new FloorArea(outcome.found.get(0).getGeometry());
        double nearest = record.fixesBetween(arrived - 1, arrived).stream()
                .filter(f -> f[2] == 102 && f[3] == 1)
                .mapToDouble(f -> room.metresTo(f[4], f[5])).min().orElse(Double.POSITIVE_INFINITY);
        milestones.check("arrived with the estimate within " + threshold + " m of the room, not " + nearest + " m",
                nearest <= threshold + 0.5);
    }

    /**
     * The rooms the walk passes, in its order: the information desk, the bridge's landing on A's level 2 and
     * the destination. Each is entered after the one before was left, and each but the destination, where
     * the walk ends, is left; an estimate that runs along a room's edge may leave and enter it again.
     */
    private static void checkRoomsInOrder(Milestones milestones, DayRecord record) {
        String[] rooms = {"GF-A0-INFO", "GF-A2-BRIDGE", "GF-B1-LAVAUX"};
        double leftBefore = 0;
        for (int i = 0; i < rooms.length; ++i) {
            double entered = record.firstTime("enter", rooms[i]);
            milestones.check("enter " + rooms[i], entered != -1);
            if (entered == -1) return;
            milestones.within("enter " + rooms[i], entered, leftBefore, 122);
            if (i == rooms.length - 1) return;
            double left = record.firstTime("exit", rooms[i]);
            milestones.check("exit " + rooms[i], left != -1);
            if (left == -1) return;
            milestones.within("exit " + rooms[i], left, entered, 122);
            leftBefore = left;
        }
    }

    /** About one fix a second, in metres east and north of the site's south-west corner. */
    private static void printTrack(DayRecord record) {
        double next = 0;
        for (double[] f : record.fixes()) {
            if (f[0] < next) continue;
            next = f[0] + 1;
            System.out.printf(Locale.ROOT, "fix %.1f type %d at %d/%d %.2f %.2f%n", f[0], (int) f[1], (int) f[2],
                    (int) f[3], OfflineSampleSite.eastOf(f[5]), OfflineSampleSite.northOf(f[4]));
        }
    }

    private static boolean anyStartsWith(List<String> lines, String prefix) {
        return lines.stream().anyMatch(line -> line.startsWith(prefix));
    }

    @Test
    public void theSampleWalkFromArrivalToSalleLavaux() throws Exception {
        Path folder = Files.createTempDirectory("velmora-whole-day");
        try (RegistrationBackend backend = DayRecord.backend(folder)) {
            DayRecord record = new DayRecord(backend);
            AppDay day = new AppDay(record.settings(1.0), record);
            record.setDay(day);
            AppDay.Outcome outcome = day.run();
            for (String event : record.events()) System.out.println(event);
            for (String request : backend.requests()) {
                System.out.println(request.length() > 160 ? request.substring(0, 160) + " ..." : request);
            }

            assertTrue("the first start runs: " + outcome.onlineStates, outcome.onlineStates.contains(AppDay.RUNNING));
            assertTrue("the content is stored", outcome.contentStored);
            assertEquals("the offline start runs on the stored session, without a registration",
                    Arrays.asList(1, 3, 4), outcome.offlineStates);
            assertEquals("nothing reaches the backend while offline", Collections.emptyList(),
                    record.requestsBetween(AppDay.STARTING_OFFLINE, AppDay.CONNECTIVITY_BACK));
            assertEquals("one registration the whole day", 1, backend.requests().stream()
                    .filter(line -> line.startsWith("REQUEST POST /api/v8/auth/token ")).count());
            assertFalse("the search finds the room on the stored content", outcome.found.isEmpty());
            assertEquals("B1-P03", outcome.found.get(0).getEid());

            List<String> online = record.requestsBetween(AppDay.CONNECTIVITY_BACK, null);
            assertTrue("a sharing session: " + online,
                    anyStartsWith(online, "REQUEST POST /api/v8/location-sharing/tokens {\"alias\":\"day\""));
            assertEquals("tok-9", outcome.sharingToken);
            assertTrue("the shared positions go out: " + online, anyStartsWith(online, "REQUEST POST /api/v8/positions [{"));
            assertEquals("the next start runs", AppDay.RUNNING,
                    (int) outcome.morningStates.get(outcome.morningStates.size() - 1));
            List<String> morning = record.requestsBetween(AppDay.STARTED_NEXT_MORNING, null);
            assertTrue("the search and the navigation go out at the next start: " + morning,
                    morning.stream().filter(line -> line.startsWith("REQUEST POST /api/v8/mobile-sdk-analytics ")).count() >= 2);

            // Judged against the estimate, not the walker: where the estimate lies is the walk bench's
            // measure (it runs some metres off, enters A early through the open door and may keep south of
            // the pavilion's rooms). So the times of the estimate's own floors anchor the geofence events,
            // and the arrival follows the estimate's distance to the room. Every miss is listed.
            Milestones milestones = new Milestones();
            double[] first = record.firstIndoorFix();
            milestones.check("a first indoor fix", first != null);
            if (first != null) {
                milestones.within("first indoor fix", first[0], 5, 28);
                milestones.check("first indoor fix in building A, not " + first[2], first[2] == 101.0);
                milestones.check("outdoor fixes before it",
                        record.fixes().stream().anyMatch(f -> f[1] == DayRecord.OUTDOOR && f[0] < first[0]));
                milestones.within("navigation from the first indoor fix", outcome.navigationStart, first[0], first[0] + 2);
            }
            // Before the location turns indoor, the raw position's Unknown-typed fixes already name a level
            // of A from the beacons heard outside, whichever is loudest then; the ground floor is the one
            // reached with the first indoor fix.
            double groundFloor = first == null ? record.firstTime("level", "101/0")
                    : record.firstTimeFrom("level", "101/0", first[0] - 1);
            double upstairs = record.firstTime("level", "101/2");
            milestones.within("the ground floor of A", groundFloor, 5, 28);
            milestones.within("level 2 of A", upstairs, 55, 67 + 3);
            milestones.within("level 1 of B", record.firstTime("level", "102/1"), 74, 90 + 3);
            milestones.within("enter GG-CAMPUS", record.firstTime("enter", "GG-CAMPUS"), 0, 5 + 3);
            milestones.within("enter GG-PARVIS", record.firstTime("enter", "GG-PARVIS"), 0, 12);
            // The lobby and the parvis's edge are passed on A's ground floor, before the ride up; the
            // fixes, the levels and the geofence events come through different managers, so an event
            // raised by the same position may reach the record up to a second before the fix or level.
            double lobby = record.firstTime("enter", "GF-A0-LOBBY");
            milestones.within("enter GF-A0-LOBBY", lobby, groundFloor - 1, upstairs);
            milestones.within("exit GF-A0-LOBBY", record.firstTime("exit", "GF-A0-LOBBY"), lobby, upstairs);
            milestones.within("exit GG-PARVIS", record.firstTime("exit", "GG-PARVIS"),
                    first == null ? 0 : first[0] - 1, upstairs);
            milestones.check("the campus stays entered", record.firstTime("exit", "GG-CAMPUS") == -1);
            List<String> outOfStep = record.geofencesOutOfStep();
            milestones.check("each geofence's events alternate, from an entry: " + outOfStep, outOfStep.isEmpty());
            checkRoomsInOrder(milestones, record);
            checkArrival(milestones, record, outcome);
            milestones.check("live directions name the elevator",
                    record.directions().stream().anyMatch(message -> message.toLowerCase().contains("ascenseur")));
            if (!milestones.missed.isEmpty()) printTrack(record);
            assertEquals("milestones missed", Collections.emptyList(), milestones.missed);
        }
    }
}
