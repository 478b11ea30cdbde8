package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.assertFalse;

import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.models.KavlorEnvironment;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;
import java.lang.ref.WeakReference;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.BeforeClass;
import org.junit.Test;

public class KavlorTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void parametersOfNullTextsGiveACoreObjectThatRefusesToStart() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        KavlorParams params = new KavlorParams();
        params.setEnvironmentClientCredentialMap(null);
        params.setEnvironment(null);
        CppSharedPtr core = kavlor.createCppKavlorObject0(params);
        assertNotNull(core);

        kavlor.startCppKavlor0(core);
        assertEquals("Configuring, then back to Off", Arrays.asList(1, 0), kavlor.states());
        kavlor.stopCppKavlor0(core);
        assertEquals("stopping while Off reports nothing", Arrays.asList(1, 0), kavlor.states());
    }

    @Test
    public void statesArriveOnALibraryThreadAttachedForEachCall() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(new KavlorParams());
        kavlor.startCppKavlor0(core);
        List<Thread> threads = kavlor.threads();
        assertEquals(2, threads.size());
        for (Thread thread : threads) {
            assertNotSame(Thread.currentThread(), thread);
        }
        assertNotSame("attached anew for each call", threads.get(0), threads.get(1));
        assertTrue("detached after the call", Conditions.collectUntil(
                () -> !threads.get(0).isAlive() && !threads.get(1).isAlive()));
    }

    @Test
    public void credentialsOfEveryEnvironmentAreAccepted() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        KavlorParams params = filesParams();
        Map<KavlorEnvironment, String> credentials = new HashMap<>();
        credentials.put(KavlorEnvironment.DEVELOPMENT, "dev-secret");
        credentials.put(KavlorEnvironment.PRODUCTION, null);
        params.setEnvironmentClientCredentialMap(credentials);
        assertNotNull(kavlor.createCppKavlorObject0(params));
        params.setEnvironmentClientCredentialMap(Collections.emptyMap());
        assertNotNull(kavlor.createCppKavlorObject0(params));
    }

    @Test
    @SuppressWarnings({"unchecked", "rawtypes"})
    public void credentialEntriesOfOtherClassesAreSkippedWithAWarning() throws Exception {
        Map credentials = new LinkedHashMap();
        credentials.put("DEVELOPMENT", "a text key");
        credentials.put(null, "a null key");
        credentials.put(KavlorEnvironment.DEVELOPMENT, 42);
        credentials.put(KavlorEnvironment.QA, "qa-secret");
        credentials.put(KavlorEnvironment.PRODUCTION, null);
        NativeProbe.startLogCapture0();
        String read = NativeProbe.credentialsRead0(credentials);
        List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
        assertEquals("2=qa-secret;4=;", read);
        assertEquals(lines.toString(), 2, lines.stream()
                .filter(line -> line.endsWith("Client credential key is not a KavlorEnvironment constant, entry skipped"))
                .count());
        assertTrue(lines.toString(), lines.stream()
                .anyMatch(line -> line.endsWith("Client credential of environment 1 is not a String, entry skipped")));

        KavlorParams params = filesParams();
        params.setEnvironmentClientCredentialMap(credentials);
        assertNotNull(new RecordingKavlor().createCppKavlorObject0(params));
    }

    @Test
    public void componentsOfTheBuildAreLentAndTheOthersAreNull() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(filesParams());
        assertNotNull(kavlor.getAppStateCppManager0(core));
        assertNotNull(kavlor.getCppConfigurationManager0(core));
        assertNotNull(kavlor.getCppPoiManager0(core));
        assertNotNull(kavlor.getCppNetworkCoordinator0(core));
        assertNotNull(kavlor.getCppInternalDataStorage0(core));
        assertNotNull(kavlor.getCppGraphManager0(core));
        assertNotNull(kavlor.getCppObstacleManager0(core));
        assertNotNull(kavlor.getCppGeofenceManager0(core));
        assertNotNull(kavlor.getCppPathManager0(core));
        assertNotNull(kavlor.getCppARController0(core));
        assertNotNull(kavlor.getCppDataManager0(core));
        assertNotNull(kavlor.getFeatureTypeCoordinator0(core));
        assertNotNull(kavlor.getFeatureAvailabilityCoordinator0(core));
        assertFalse("a null core handle", kavlor.waitUntil0(null, new int[] {42}, null, 1.0));
        assertFalse("no time to wait", kavlor.waitUntil0(core, null, null, 0.0));
        assertNull("a null core handle", kavlor.getAppStateCppManager0(null));
        assertNull(kavlor.createCppRecorderObject0());
        kavlor.setNetworkProxy0(core, null);
        kavlor.startCppRecorder0(null);
        kavlor.stopCppRecorder0(null);
        kavlor.startCppKavlor0(null);
        kavlor.stopCppKavlor0(null);
    }

    @Test
    public void releasingTheHandleStopsTheQueuesOfTheCoreObject() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr[] core = {kavlor.createCppKavlorObject0(filesParams())};
        AppStateManagerImpl appState = new AppStateManagerImpl(kavlor.getAppStateCppManager0(core[0]));
        assertEquals(-999999.0f, appState.getBatteryLevel(), 0.0f);
        core[0] = null;
        // The manager outlives the core object through its own handle, but its queue has stopped.
        assertTrue(Conditions.collectUntil(() -> appState.getBatteryLevel() == 0.0f));
    }

    @Test
    public void theRootObjectIsReleasedWithItsCoreObject() throws Exception {
        List<WeakReference<Kavlor>> roots = new ArrayList<>();
        for (int i = 0; i < 200; ++i) {
            Kavlor root = new Kavlor();
            assertNotNull(root.createCppKavlorObject0(new KavlorParams()));  // the handle is dropped at once
            roots.add(new WeakReference<>(root));
        }
        assertTrue("every root collected once the cleaner has destroyed its core object",
                Conditions.collectWhileFalling(() -> (int) roots.stream().filter(root -> root.get() != null).count()));
    }

    static KavlorParams filesParams() throws Exception {
        Path files = Files.createTempDirectory("velmora-java");
        files.toFile().deleteOnExit();
        KavlorParams params = new KavlorParams();
        params.setInternalFilesPath(files.toString());
        params.setEnvironment(KavlorEnvironment.DEVELOPMENT);
        params.setVersionName("3.12.0");
        params.setOS("Android");
        params.setOsVersion("14");
        return params;
    }

}
