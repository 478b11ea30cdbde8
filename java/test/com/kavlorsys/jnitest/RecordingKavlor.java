package com.kavlorsys.jnitest;

import com.kavlorsys.core.management.Kavlor;
import java.util.ArrayList;
import java.util.List;

/** A root object that remembers every state the library reported and the thread it came on. */
class RecordingKavlor extends Kavlor {
    private final List<Integer> states = new ArrayList<>();
    private final List<Thread> threads = new ArrayList<>();

    @Override
    public synchronized void setState(int state) {
        super.setState(state);
        states.add(state);
        threads.add(Thread.currentThread());
    }

    synchronized List<Integer> states() {
        return new ArrayList<>(states);
    }

    synchronized List<Thread> threads() {
        return new ArrayList<>(threads);
    }
}
