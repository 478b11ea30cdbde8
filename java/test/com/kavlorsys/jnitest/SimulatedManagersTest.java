package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.configuration.ConfigurationSection;
import com.kavlorsys.core.configuration.ConfigurationWrapper;
import com.kavlorsys.core.graph.impl.GraphManagerImpl;
import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.ConfigurationManagerImpl;
import com.kavlorsys.core.obstacle.impl.ObstacleManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.unit.appstate.AppStateManagerListenerWrapperTest;
import com.kavlorsys.unit.appstate.AppStateManagerWrapperTest;
import com.kavlorsys.unit.configuration.ConfigurationManagerWrapperTest;
import com.kavlorsys.unit.graph.GraphManagerWrapperTest;
import com.kavlorsys.unit.obstacle.ObstacleManagerWrapperTest;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

public class SimulatedManagersTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void simulatedAppStateManagerStoresReportsAsGiven() {
        AppStateManagerImpl manager = new AppStateManagerImpl(new AppStateManagerWrapperTest().getTestAppStateManager0());
        int[][] cases = {{1, 1}, {3, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 2}, {8, 2}, {9, 0}, {0, 0}};
        for (int[] c : cases) {
            manager.onAppStateChanged(c[0]);
            assertEquals("native state " + c[0], c[1], manager.getAppState());
        }
        manager.onBatteryLevelChanged(1.5f);
        assertEquals("no range check", 1.5f, manager.getBatteryLevel(), 0.0f);
        manager.onChargingStatusChanged(3);
        assertEquals(3, manager.getChargingState());
    }

    @Test
    public void aListenerWrapperRegisteredNowhereCallsItsListenerOnThisThread() {
        AppStateTest.Recorder listener = new AppStateTest.Recorder();
        AppStateManagerListenerWrapperTest unit = new AppStateManagerListenerWrapperTest();
        CppSharedPtr wrapper = unit.getTestAppStateManagerListenerWrapper0(listener);
        unit.triggerAppStateChange0(wrapper, 3, 2);
        assertEquals("[3/2]", listener.changes().toString());
        assertSame(Thread.currentThread(), listener.threads().get(0));
        unit.triggerAppStateChange0(null, 2, 1);
        assertEquals(1, listener.changes().size());
    }

    @Test
    public void simulatedConfigurationManagerKeepsTheRuntimeConfigurationItIsGiven() {
        ConfigurationManagerWrapperTest unit = new ConfigurationManagerWrapperTest();
        unit.nativeRef = unit.getTestConfigurationManager0();
        assertNotNull(unit.nativeRef);
        assertNull("none given yet", unit.getUpdatedConfig0(unit));

        CppSharedPtr given = ConfigurationWrapper.createDefaultConfiguration0();
        new ConfigurationManagerImpl().updateRuntimeConfiguration0(unit.nativeRef, new ConfigurationWrapper(given));
        CppSharedPtr updated = unit.getUpdatedConfig0(unit);
        assertEquals("the same configuration", NativeProbe.configurationAddress0(given),
                NativeProbe.configurationAddress0(updated));

        ConfigurationManagerWrapperTest empty = new ConfigurationManagerWrapperTest();
        assertNull(unit.getUpdatedConfig0(empty));
        assertNull(unit.getUpdatedConfig0(null));
    }

    @Test
    public void simulatedConfigurationsAreNewOnEveryCall() {
        CppSharedPtr manager = new ConfigurationManagerWrapperTest().getTestConfigurationManager0();
        ConfigurationManagerImpl configurations = new ConfigurationManagerImpl();
        CppSharedPtr[] global = new CppSharedPtr[2];
        List<String> lines = Calls.logged(3, () -> {
            global[0] = configurations.getGlobalConfiguration0(manager);
            global[1] = configurations.getGlobalConfiguration0(manager);
        });
        assertNotEquals(NativeProbe.configurationAddress0(global[0]), NativeProbe.configurationAddress0(global[1]));
        assertEquals(2, lines.size());
        assertTrue(lines.get(0), lines.get(0).endsWith("Config item shouldShowSimulationJoystick does not exist"));
        CppSharedPtr building = configurations.getConfiguration0(manager, 12);
        ConfigurationWrapper wrapper = new ConfigurationWrapper(building);
        assertEquals(4, new ConfigurationSection().getInteger0(wrapper.getPositionManagerConfiguration0(building), "beaconPowerLevel"));
    }

    @Test
    public void simulatedGraphAndObstacleManagersHaveContentForEvenSites() {
        CppSharedPtr graph = new GraphManagerWrapperTest().getTestGraphManager0();
        CppSharedPtr obstacles = new ObstacleManagerWrapperTest().getTestObstacleManager0();
        int[][] cases = {{0, 1}, {2, 1}, {-4, 1}, {1, 0}, {3, 0}, {-999999, 0}};
        for (int[] c : cases) {
            assertEquals("graph, site " + c[0], c[1] == 1, new GraphManagerImpl().hasContentForSite0(graph, c[0]));
            assertEquals("obstacles, site " + c[0], c[1] == 1, new ObstacleManagerImpl().hasContentForSite0(obstacles, c[0]));
        }
    }
}
