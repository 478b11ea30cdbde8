package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.configuration.ConfigurationSection;
import com.kavlorsys.core.configuration.ConfigurationWrapper;
import com.kavlorsys.core.management.ConfigurationManagerImpl;
import com.kavlorsys.core.management.ConfigurationManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

public class ConfigurationTest {
    private static final ConfigurationSection SECTION = new ConfigurationSection();
    private static final ConfigurationWrapper WRAPPER = new ConfigurationWrapper(null);

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void aDefaultConfigurationsItemsAreReadAndWrittenByNameInAnyCaseAndByAlias() {
        CppSharedPtr configuration = ConfigurationWrapper.createDefaultConfiguration0();
        CppSharedPtr reality = WRAPPER.getAugmentedRealityConfiguration0(configuration);
        CppSharedPtr interfaceSection = WRAPPER.getUserInterfaceConfiguration0(configuration);
        CppSharedPtr data = WRAPPER.getDataManagerConfiguration0(configuration);

        assertFalse("default", SECTION.getBoolean0(reality, "isEnabled"));
        SECTION.setBoolean0(reality, "ISENABLED", true);
        assertTrue(SECTION.getBoolean0(reality, "isEnabled"));
        assertTrue("through an alias", SECTION.getBoolean0(reality, "isAugmentingRealityEnabled"));
        assertEquals("read-only item through an alias", 3000, SECTION.getInteger0(reality, "numParticleFilterParticles"));

        SECTION.setFloat0(reality, "calculationPeriodInSeconds", 0.1f);
        assertEquals("widened from float", (double) 0.1f, SECTION.getFloat0(reality, "calculationPeriod"), 0.0);
        SECTION.setInteger0(data, "dataCacheMaxAgeSeconds", -5);
        assertEquals(-5, SECTION.getInteger0(data, "DataCacheMaxAgeSeconds"));
        SECTION.setString0(interfaceSection, "pathColor", "E4572E");
        assertEquals("E4572E", SECTION.getString0(interfaceSection, "PATHCOLOR"));
        SECTION.setString0(interfaceSection, "pathColor", null);
        assertEquals("a null value is the empty text", "", SECTION.getString0(interfaceSection, "pathColor"));
    }

    @Test
    public void unknownMistypedAndReadOnlyItemsGiveAbsentValuesAndLeaveItemsAsTheyWere() {
        CppSharedPtr configuration = ConfigurationWrapper.createDefaultConfiguration0();
        CppSharedPtr reality = WRAPPER.getAugmentedRealityConfiguration0(configuration);
        CppSharedPtr sdk = WRAPPER.getSdkConfiguration0(configuration);
        Object[][] reads = {
            {"unknown float", (Runnable) () -> assertEquals(-999999.0, SECTION.getFloat0(reality, "noSuchItem"), 0.0),
                "Config item noSuchItem does not exist"},
            {"boolean read as float", (Runnable) () -> assertEquals(-999999.0, SECTION.getFloat0(reality, "isEnabled"), 0.0),
                "Config item isEnabled has a different type"},
            {"float read as integer", (Runnable) () -> assertEquals(-999999, SECTION.getInteger0(reality, "originError")),
                "Config item originError has a different type"},
            {"null name", (Runnable) () -> assertEquals("", SECTION.getString0(reality, null)), "Config item  does not exist"},
            {"unknown list", (Runnable) () -> assertEquals(Collections.emptyList(), SECTION.getStringList0(reality, "x")),
                "Config item x does not exist"},
            {"read-only write", (Runnable) () -> {
                SECTION.setInteger0(reality, "numParticles", 5);
                assertEquals(3000, SECTION.getInteger0(reality, "numParticles"));
            }, "Config item numParticles is read-only"},
            {"mistyped write", (Runnable) () -> {
                SECTION.setInteger0(reality, "isEnabled", 1);
                assertFalse(SECTION.getBoolean0(reality, "isEnabled"));
            }, "Config item isEnabled has a different type"},
            {"read-only list write", (Runnable) () -> {
                SECTION.setStringList0(sdk, "UUIDLIST", Arrays.asList("6f3c9a2e-8d41-4b7a-9e05-3c2d1b7a4f90"));
                assertEquals(Collections.emptyList(), SECTION.getStringList0(sdk, "uuidList"));
            }, "Config item uuidList is read-only"},
        };
        for (Object[] read : reads) {
            List<String> lines = Calls.logged(3, (Runnable) read[1]);
            assertTrue(read[0] + ": " + lines, Calls.anyEndsWith(lines, (String) read[2]));
        }
    }

    @Test
    public void requiredItemsWithoutAValueMakeASectionInvalid() {
        CppSharedPtr configuration = ConfigurationWrapper.createDefaultConfiguration0();
        CppSharedPtr sdk = WRAPPER.getSdkConfiguration0(configuration);
        boolean[] valid = new boolean[1];
        List<String> lines = Calls.logged(3, () -> valid[0] = SECTION.getIsValid0(sdk));
        assertFalse(valid[0]);
        assertTrue(lines.toString(), lines.stream().anyMatch(line -> line.endsWith("does not have a value but it is required")));
        assertTrue("no required item", SECTION.getIsValid0(WRAPPER.getPathManagerConfiguration0(configuration)));
        assertFalse("null handle", SECTION.getIsValid0(null));
    }

    @Test
    public void theManagersConfigurationsAreImmutableAndTheRuntimeOverlayIsAnnouncedOncePerChange() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(KavlorTest.filesParams());
        CppSharedPtr manager = kavlor.getCppConfigurationManager0(core);
        ConfigurationManagerImpl configurations = new ConfigurationManagerImpl();

        CppSharedPtr global = configurations.getGlobalConfiguration0(manager);
        CppSharedPtr path = WRAPPER.getPathManagerConfiguration0(global);
        double before = SECTION.getFloat0(path, "arrivalThreshold");
        List<String> refused = Calls.logged(3, () -> SECTION.setFloat0(path, "arrivalThreshold", 9.5f));
        assertTrue(refused.toString(), Calls.anyEndsWith(refused, "Configuration is immutable, won't set config item arrivalThreshold"));
        assertEquals(before, SECTION.getFloat0(path, "arrivalThreshold"), 0.0);
        assertNotNull("a building's effective configuration", configurations.getConfiguration0(manager, -999999));

        Calls calls = new Calls();
        CppSharedPtr listener = configurations.addListener0(manager, new ConfigurationManagerListener() {
            @Override
            public void onConfigurationUpdate() {
                calls.record("update");
            }
        });
        ConfigurationWrapper overlay = new ConfigurationWrapper(ConfigurationWrapper.createDefaultConfiguration0());
        SECTION.setFloat0(WRAPPER.getPathManagerConfiguration0(overlay.cppConfiguration), "arrivalThreshold", 9.5f);
        configurations.updateRuntimeConfiguration0(manager, overlay);
        configurations.updateRuntimeConfiguration0(manager, overlay);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals("one effective change", Arrays.asList("update"), calls.calls());
        assertNotEquals("on a library thread", Thread.currentThread().getName(), calls.threads().get(0));
        assertEquals(9.5, SECTION.getFloat0(WRAPPER.getPathManagerConfiguration0(configurations.getGlobalConfiguration0(manager)),
                "arrivalThreshold"), 0.0);

        List<String> nullField = Calls.logged(3, () -> configurations.updateRuntimeConfiguration0(manager, new ConfigurationWrapper(null)));
        assertTrue(Calls.anyEndsWith(nullField, "Input configuration is null, won't change runtime configuration"));

        configurations.removeListener0(manager, listener);
        configurations.removeListener0(manager, listener);
        SECTION.setFloat0(WRAPPER.getPathManagerConfiguration0(overlay.cppConfiguration), "arrivalThreshold", 2.5f);
        configurations.updateRuntimeConfiguration0(manager, overlay);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals("removed: no further call", 1, calls.calls().size());
    }

    @Test
    public void nullHandlesGiveNeutralValues() {
        assertNull(WRAPPER.getSdkConfiguration0(null));
        assertEquals(-999999.0, SECTION.getFloat0(null, "arrivalThreshold"), 0.0);
        assertEquals("", SECTION.getString0(null, "pathColor"));
        ConfigurationManagerImpl configurations = new ConfigurationManagerImpl();
        assertNull(configurations.getGlobalConfiguration0(null));
        assertNull(configurations.addListener0(null, () -> { }));
    }
}
