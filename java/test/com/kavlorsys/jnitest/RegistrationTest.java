package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.connectivity.KVRConnectivityCoordinator;
import com.kavlorsys.core.management.models.KavlorEnvironment;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.BeforeClass;
import org.junit.Test;

public class RegistrationTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void anAcceptedRegistrationRunsUntilStopped() throws Exception {
        try (RegistrationBackend backend = new RegistrationBackend("accept")) {
            RecordingKavlor kavlor = new RecordingKavlor();
            CppSharedPtr core = kavlor.createCppKavlorObject0(params(backend));
            kavlor.startCppKavlor0(core);
            assertTrue(Conditions.collectUntil(() -> kavlor.states().size() >= 3));
            assertEquals("Configuring, Registering, Running", Arrays.asList(1, 3, 4), kavlor.states());

            assertTrue("the backend reports what it received",
                    Conditions.collectUntil(() -> !backend.requests().isEmpty()));
            // Once running, the data manager may already have asked for the content versions: the
            // registration is the first request and the only other one the backend may see.
            List<String> requests = backend.requests();
            assertTrue(requests.get(0), requests.get(0).startsWith("REQUEST POST /api/v8/auth/token "));
            assertTrue("the credential of the environment", requests.get(0).contains("\"client_secret\":\"dev-secret\""));
            assertTrue(requests.get(0).contains("\"client_id\":\"client-1\""));
            for (String later : requests.subList(1, requests.size())) {
                assertTrue(requests.toString(), later.startsWith("REQUEST GET /api/v8/versions"));
            }

            kavlor.stopCppKavlor0(core);
            assertEquals(Arrays.asList(1, 3, 4, 0), kavlor.states());
        }
    }

    @Test
    public void aRefusedRegistrationEndsInFailedRegistration() throws Exception {
        try (RegistrationBackend backend = new RegistrationBackend("reject")) {
            RecordingKavlor kavlor = new RecordingKavlor();
            CppSharedPtr core = kavlor.createCppKavlorObject0(params(backend));
            kavlor.startCppKavlor0(core);
            assertTrue(Conditions.collectUntil(() -> kavlor.states().size() >= 3));
            assertEquals(Arrays.asList(1, 3, -2), kavlor.states());
            kavlor.stopCppKavlor0(core);
            assertEquals(Arrays.asList(1, 3, -2, 0), kavlor.states());
        }
    }

    @Test
    public void withoutAConnectionTheRegistrationEndsInNoInternet() throws Exception {
        try (RegistrationBackend backend = new RegistrationBackend("accept")) {
            RecordingKavlor kavlor = new RecordingKavlor();
            CppSharedPtr core = kavlor.createCppKavlorObject0(params(backend));
            new KVRConnectivityCoordinator().setHasInternet0(kavlor.getCppNetworkCoordinator0(core), false);
            kavlor.startCppKavlor0(core);
            assertTrue(Conditions.collectUntil(() -> kavlor.states().size() >= 3));
            assertEquals(Arrays.asList(1, 3, -3), kavlor.states());
            assertTrue(backend.requests().isEmpty());
        }
    }

    static KavlorParams params(RegistrationBackend backend) throws Exception {
        KavlorParams params = KavlorTest.filesParams();
        params.setBaseUrl(backend.baseUrl());
        params.setClientIntIdentifier("client-1");
        params.setDeviceId("device-1");
        Map<KavlorEnvironment, String> credentials = new HashMap<>();
        credentials.put(KavlorEnvironment.PRODUCTION, "prod-secret");
        credentials.put(KavlorEnvironment.DEVELOPMENT, "dev-secret");
        params.setEnvironmentClientCredentialMap(credentials);
        return params;
    }
}
