package com.kavlorsys.jnitest;

import com.kavlorsys.core.nativecore.wrappers.Klog;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** What listeners and callbacks heard, with the threads they heard it on; and the library's log lines. */
final class Calls {
    private final List<String> calls = new ArrayList<>();
    private final List<String> threads = new ArrayList<>();

    synchronized void record(String call) {
        calls.add(call);
        threads.add(Thread.currentThread().getName());
        notifyAll();
    }

    synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    synchronized List<String> threads() {
        return new ArrayList<>(threads);
    }

    /** Waits (bounded) until a call starting with the prefix has been heard. */
    synchronized boolean awaitCall(String prefix) throws InterruptedException {
        long deadline = System.currentTimeMillis() + 20_000;
        while (calls.stream().noneMatch(call -> call.startsWith(prefix))) {
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }

    /** The log lines ("priority|text") the library wrote at level and above while body ran. */
    static List<String> logged(int level, Runnable body) {
        Klog.setLoggerLevel(level);
        NativeProbe.startLogCapture0();
        try {
            body.run();
        } finally {
            Klog.setLoggerLevel(2);
        }
        return Arrays.asList(NativeProbe.stopLogCapture0());
    }

    /** Whether one of the lines ends with the text. */
    static boolean anyEndsWith(List<String> lines, String text) {
        return lines.stream().anyMatch(line -> line.endsWith(text));
    }
}
