package com.kavlorsys.jnitest;

import com.kavlorsys.core.nativecore.wrappers.Klog;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.replay.AppDay;
import java.io.File;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.MemoryMXBean;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The app's day again and again in one virtual machine, each with a core object, a backend and a files
 * folder of its own, the walk replayed faster than real time. After each day it prints the heap in use
 * after a collection, the resident set, the live threads and the open files, so that a growth per day
 * shows. Not a CI test: a hundred days take about half an hour.
 *
 * Usage: DayCycles [days [speed]]
 */
public final class DayCycles {
    private DayCycles() {}

    public static void main(String[] args) throws Exception {
        int days = args.length > 0 ? Integer.parseInt(args[0]) : 100;
        double speed = args.length > 1 ? Double.parseDouble(args[1]) : 8.0;
        NativeProbe.load();
        Klog.setLoggerLevel(4);  // warnings and errors only: a hundred days of info lines say nothing
        System.out.printf("%d days, the walk replayed %.0f times faster than real time%n", days, speed);
        System.out.println("day  seconds  outcome   heap-after-gc-KiB  rss-KiB  threads  open-files");
        MemoryMXBean memory = ManagementFactory.getMemoryMXBean();
        int failed = 0;
        for (int cycle = 1; cycle <= days; cycle++) {
            long began = System.currentTimeMillis();
            String result;
            Path folder = Files.createTempDirectory("velmora-day-cycle");
            try (RegistrationBackend backend = DayRecord.backend(folder)) {
                DayRecord record = new DayRecord(backend);
                AppDay day = new AppDay(record.settings(speed), record);
                record.setDay(day);
                AppDay.Outcome outcome = day.run();
                boolean whole = outcome.contentStored && outcome.offlineStates.contains(AppDay.RUNNING)
                        && outcome.finalState != null;
                result = whole ? (outcome.finalState == PathSessionState.ARRIVED ? "arrived" : outcome.finalState.name())
                        : "short";
                if (!whole) failed++;
            } finally {
                removeTree(folder.toFile());
            }
            System.gc();
            System.gc();
            System.out.printf("%3d  %7.1f  %-8s  %17d  %7d  %7d  %10d%n", cycle, (System.currentTimeMillis() - began) / 1000.0,
                    result, memory.getHeapMemoryUsage().getUsed() / 1024, residentKiB(), count("/proc/self/task"),
                    count("/proc/self/fd"));
            System.out.flush();
        }
        System.out.println(failed == 0 ? "every day ran whole" : failed + " days did not run whole");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8)) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        return -1;
    }

    private static int count(String folder) {
        String[] entries = new File(folder).list();
        return entries == null ? -1 : entries.length;
    }

    private static void removeTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) removeTree(child);
        }
        if (!file.delete() && file.exists()) System.err.println("could not remove " + file);
    }
}
