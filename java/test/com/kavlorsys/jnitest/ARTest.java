package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.augmentedreality.ARControllerImpl;
import com.kavlorsys.core.augmentedreality.ARControllerListener;
import com.kavlorsys.core.augmentedreality.ARControllerState;
import com.kavlorsys.core.augmentedreality.model.ARCameraTransform;
import com.kavlorsys.core.augmentedreality.model.ARPath;
import com.kavlorsys.core.augmentedreality.model.ARPathNode;
import com.kavlorsys.core.augmentedreality.model.ARTrackingState;
import com.kavlorsys.core.augmentedreality.model.ARTrackingStateReason;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.model.PathNode;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.positioning.model.ARLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

public class ARTest {
    private static final ARCameraTransform POSE = new ARCameraTransform(1, 0, 0, 0.5, 0, 1, 0, 1.5, 0, 0, 1, -2, 0, 0,
            0, 1);

    /** Every callback as text, with the thread it ran on. */
    static final class Recorder implements ARControllerListener {
        final List<String> events = new ArrayList<>();
        final List<ARPath> paths = new ArrayList<>();
        final List<Thread> threads = new ArrayList<>();

        private synchronized void add(String event) {
            events.add(event);
            threads.add(Thread.currentThread());
        }

        @Override
        public void onARControllerChangedState(ARControllerState state) {
            add("state:" + state);
        }

        @Override
        public void onARControllerChangedReadyState(boolean isReady) {
            add("ready:" + isReady);
        }

        @Override
        public synchronized void onARControllerUpdatedPath(ARPath path) {
            paths.add(path);
            add("path");
        }

        @Override
        public void onARControllerUpdatedPathSessionState(PathSessionState state) {
            add("session:" + state);
        }
    }

    private static RecordingKavlor kavlor;
    private static CppSharedPtr core;

    @BeforeClass
    public static void createCore() throws Exception {
        NativeProbe.load();
        kavlor = new RecordingKavlor();
        core = kavlor.createCppKavlorObject0(KavlorTest.filesParams());
    }

    @Test
    public void supportFollowsThePlatformAndReadinessStartsOff() {
        ARControllerImpl controller = new ARControllerImpl(kavlor.getCppARController0(core));
        assertFalse(controller.isARReady());
        int[][] cases = {{ARProbe.SUPPORTED, 1}, {12, 0}, {20, 0}, {0, 0}};
        for (int[] c : cases) {
            ARProbe.setARSupport0(core, c[0]);
            assertEquals("state " + c[0], c[1] == 1, controller.isARSupported());
        }
        assertFalse("no session: never ready", controller.isARReady());
    }

    @Test
    public void listenersAreCalledOnTheAnnouncingThreadUntilRemoved() {
        CppSharedPtr handle = kavlor.getCppARController0(core);
        ARControllerImpl controller = new ARControllerImpl(handle);
        Recorder recorder = new Recorder();
        CppSharedPtr registration = controller.addListener(recorder);
        assertNotNull(registration);

        controller.advertiseARControllerState(ARControllerState.STARTED);
        controller.advertiseARCameraTransform(POSE, 12.5, ARTrackingState.NORMAL, ARTrackingStateReason.NONE);
        ARProbe.advertisePath0(handle, 0.5);
        synchronized (recorder) {
            assertEquals("the pose reaches no Java listener", List.of("state:STARTED", "path"), recorder.events);
            for (Thread thread : recorder.threads) assertSame("called inside the native", Thread.currentThread(), thread);
        }
        checkPath(recorder.paths.get(0));

        controller.removeListener(registration);
        controller.advertiseARControllerState(ARControllerState.STOPPED);
        ARProbe.advertisePath0(handle, 0.0);
        synchronized (recorder) {
            assertEquals(2, recorder.events.size());
        }
    }

    private static void checkPath(ARPath path) {
        List<ARPathNode> nodes = path.getNodes();
        assertEquals(5, nodes.size());
        for (int i = 0; i < nodes.size(); i++) {
            ARLocation location = nodes.get(i).getARLocation();
            assertEquals(i + 0.5, location.getX(), 0.0);
            assertEquals(2.0 * i, location.getY(), 0.0);
            assertEquals(0.0, location.getZ(), 0.0);
        }
        assertEquals(1, path.getDirections().size());
        assertEquals("Arrive", path.getDirections().get(0).getMessage());
        assertSame(Location.class, path.getDestination().getClass());
        assertEquals("a first leg due north", 0.25, path.getUserToPathDirection(), 1e-9);

        ARPath read = ARPath.deserialize(path.serialize());
        List<ARPathNode> readNodes = read.getNodes();
        assertEquals(nodes.size(), readNodes.size());
        for (int i = 0; i < nodes.size(); i++) assertTrue(nodes.get(i).isEqual(readNodes.get(i)));
        assertEquals(1, read.getDirections().size());
        assertTrue("an empty path has no directions", ARPath.deserialize(new byte[0]).getDirections().isEmpty());

        ARPathNode node = nodes.get(3);
        ARPathNode copy = ARPathNode.deserialize(node.serialize());
        assertNotNull(copy);
        assertTrue(node.isEqual(copy));
        assertFalse(node.isEqual(nodes.get(2)));
        assertNotNull("an AR node reads as a path node", PathNode.deserialize(node.serialize()));
        PathNode plain = new Path(PathProbe.samplePath0(false)).getNodes().get(0);
        assertNull("a plain path node is no AR node", ARPathNode.deserialize(plain.serialize()));
    }
}
