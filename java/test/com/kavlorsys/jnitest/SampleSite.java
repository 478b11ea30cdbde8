package com.kavlorsys.jnitest;

import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.Arrays;

/**
 * A started core object on the sample site, registered with a local backend that serves the site's
 * content (and, when asked, scripted location sharing answers); stopped again on close.
 */
final class SampleSite implements AutoCloseable {
    static final int SITE = 42;

    final RegistrationBackend backend;
    final RecordingKavlor kavlor = new RecordingKavlor();
    final CppSharedPtr core;

    /** Before starts the core object, so listeners can be added to its managers first. */
    SampleSite(boolean content, String... backendOptions) throws Exception {
        this(null, content, backendOptions);
    }

    /** The same, with the user's preferred language (null: the default). */
    SampleSite(String language, boolean content, String... backendOptions) throws Exception {
        String[] options = backendOptions;
        if (content) {
            options = Arrays.copyOf(backendOptions, backendOptions.length + 3);
            options[backendOptions.length] = "--content";
            options[backendOptions.length + 1] = RegistrationBackend.sampleContent();
            options[backendOptions.length + 2] = "client-1";
        }
        backend = new RegistrationBackend("accept", options);
        KavlorParams params = RegistrationTest.params(backend);
        if (language != null) params.setPreferredLanguage(language);
        core = kavlor.createCppKavlorObject0(params);
    }

    /** Starts and waits until running (and, with content, until site 42's POIs, obstacles and graph are stored). */
    SampleSite start(boolean content) throws Exception {
        kavlor.startCppKavlor0(core);
        assertTrue("running", Conditions.collectUntil(() -> kavlor.states().contains(4)));
        if (content) {
            assertTrue("site content stored",
                    kavlor.waitUntil0(core, new int[] {SITE}, new int[] {0, 2, 6}, 60.0));
        }
        return this;
    }

    @Override
    public void close() throws java.io.IOException {
        kavlor.stopCppKavlor0(core);
        backend.close();
    }
}
