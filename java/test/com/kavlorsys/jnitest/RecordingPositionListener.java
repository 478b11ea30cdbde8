package com.kavlorsys.jnitest;

import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import java.util.ArrayList;
import java.util.List;

/** A position listener that keeps every argument it was called with, and the calling threads. */
class RecordingPositionListener implements PositionManager.Listener {
    final List<String> calls = new ArrayList<>();
    final List<Object> arguments = new ArrayList<>();
    final List<Thread> threads = new ArrayList<>();

    synchronized void record(String call, Object argument) {
        calls.add(call);
        arguments.add(argument);
        threads.add(Thread.currentThread());
    }

    synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    synchronized Object argument(int index) {
        return arguments.get(index);
    }

    @Override
    public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
        record("location", location);
    }

    @Override
    public void onPositionManagerDetectedPositionLevelChange(Level level) {
        record("level", level);
    }

    @Override
    public void onPositionManagerPositionIsFading() {
        record("fading", null);
    }

    @Override
    public void onPositionManagerPositionIsLost() {
        record("lost", null);
    }

    @Override
    public void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state) {
        record("state", state);
    }

    /** The same, as a debug listener. */
    static class Debug extends RecordingPositionListener implements PositionManager.DebugListener {
        @Override
        public void onRawLocationCalculated(Location location) {
            record("raw", location);
        }

        @Override
        public void onChosenBeacons(List<?> beacons) {
            record("beacons", beacons);
        }
    }
}
