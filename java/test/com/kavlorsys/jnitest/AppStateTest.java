package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.AppStateManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;
import org.junit.Test;

public class AppStateTest {
    private AppStateManagerImpl manager;

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Before
    public void makeCore() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(KavlorTest.filesParams());
        manager = new AppStateManagerImpl(kavlor.getAppStateCppManager0(core));
    }

    @Test
    public void reportsAreReadBackInOrder() {
        assertEquals("no level yet", -999999.0f, manager.getBatteryLevel(), 0.0f);
        manager.onAppStateChanged(6);
        manager.onChargingStatusChanged(2);
        manager.onBatteryLevelChanged(0.75f);
        assertEquals(4, manager.getAppState());
        assertEquals(2, manager.getChargingState());
        assertEquals(0.75f, manager.getBatteryLevel(), 0.0f);
        manager.onBatteryLevelChanged(1.5f);
        assertEquals("refused", 0.75f, manager.getBatteryLevel(), 0.0f);
    }

    @Test
    public void listenersAreCalledOnALibraryThreadAttachedForTheCall() throws Exception {
        Recorder listener = new Recorder();
        CppSharedPtr registration = manager.addListener(listener);
        assertNotNull(registration);
        manager.onAppStateChanged(2);
        manager.onBatteryLevelChanged(0.1f);
        assertTrue(Conditions.collectUntil(() -> listener.changes().size() == 2));
        assertEquals("[2/1, 2/2]", listener.changes().toString());
        Thread caller = listener.threads().get(0);
        assertNotSame(Thread.currentThread(), caller);
        assertTrue("detached after the call", Conditions.collectUntil(() -> !caller.isAlive()));

        manager.removeListener(registration);
        manager.onAppStateChanged(3);
        manager.getAppState();
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(2, listener.changes().size());
    }

    @Test
    public void aListenerWhoseHandleIsReleasedIsNoLongerCalled() throws Exception {
        Recorder listener = new Recorder();
        CppSharedPtr[] registration = {manager.addListener(listener)};
        manager.onAppStateChanged(2);
        assertTrue(Conditions.collectUntil(() -> listener.changes().size() == 1));
        registration[0] = null;
        // Each round gives the cleaner time; once the wrapper is gone, reports reach nobody.
        assertTrue(Conditions.collectUntil(() -> {
            int before = listener.changes().size();
            manager.onAppStateChanged(before % 2 == 0 ? 3 : 2);
            manager.getAppState();
            NativeProbe.drainGlobalQueue0();
            return listener.changes().size() == before;
        }));
    }

    @Test
    public void aNullManagerHandleDoesNothing() {
        AppStateManagerImpl none = new AppStateManagerImpl(null);
        assertNull(none.addListener(new Recorder()));
        none.onAppStateChanged(2);
        none.onBatteryLevelChanged(0.5f);
        none.onChargingStatusChanged(1);
        none.removeListener(null);
        assertEquals(0, none.getAppState());
        assertEquals(0, none.getChargingState());
        assertEquals(0.0f, none.getBatteryLevel(), 0.0f);
    }

    static final class Recorder implements AppStateManagerListener {
        private final List<String> changes = new ArrayList<>();
        private final List<Thread> threads = new ArrayList<>();

        @Override
        public synchronized void onAppStateManagerChangeState(int appState, int performanceMode) {
            changes.add(appState + "/" + performanceMode);
            threads.add(Thread.currentThread());
        }

        synchronized List<String> changes() {
            return new ArrayList<>(changes);
        }

        synchronized List<Thread> threads() {
            return new ArrayList<>(threads);
        }
    }
}
