package com.kavlorsys.demo;

import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.models.KavlorEnvironment;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.nativecore.wrappers.Klog;
import com.kavlorsys.core.util.CppSharedPtr;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/**
 * The Java side of the demo: drives the library as the Java layer does. It creates the core object
 * from start parameters, starts it against the backend given on the command line (or with none),
 * shows each state change as the library reports it, reports an app state and a battery level, and
 * stops. The library's own log lines go to standard error beside these lines.
 *
 * Usage: KavlorDemo [baseUrl]
 */
public final class KavlorDemo {
    private static final String[] STATE_NAMES = {"Off", "Configuring", "?", "Registering", "Running"};

    private KavlorDemo() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("velmora");
        Klog.setLoggerLevel(2);
        String baseUrl = args.length > 0 ? args[0] : null;
        Path files = Files.createTempDirectory("velmora-demo");

        ReportingKavlor kavlor = new ReportingKavlor();
        KavlorParams params = new KavlorParams();
        params.setInternalFilesPath(files.toString());
        params.setEnvironment(KavlorEnvironment.DEVELOPMENT);
        params.setVersionName("0.1.0");
        params.setOS("Android");
        params.setOsVersion("14");
        params.setManufacturer("Demo");
        params.setDeviceModel("Demo phone");
        params.setDeviceId("demo-device");
        params.setBaseUrl(baseUrl);
        params.setClientIntIdentifier("demo-client");
        Map<KavlorEnvironment, String> credentials = new HashMap<>();
        credentials.put(KavlorEnvironment.DEVELOPMENT, "demo-secret");
        params.setEnvironmentClientCredentialMap(credentials);

        heading("Creating the core object (files in " + files + ")");
        CppSharedPtr core = kavlor.createCppKavlorObject0(params);
        Klog.LOG("KavlorDemo.main", 60, "A line from the Java side, marked K", 2);

        heading(baseUrl == null ? "Starting without a backend" : "Starting against " + baseUrl);
        kavlor.startCppKavlor0(core);
        int settled = kavlor.awaitSettled();
        heading("Settled in state " + name(settled));

        if (settled == 4) {
            heading("Reporting the app in the foreground with a low battery");
            AppStateManagerImpl appState = new AppStateManagerImpl(kavlor.getAppStateCppManager0(core));
            CppSharedPtr listener = appState.addListener((state, mode) ->
                    System.out.println("   app state " + state + ", performance mode " + mode
                            + " (on library thread " + Thread.currentThread().getName() + ")"));
            appState.onAppStateChanged(2);
            appState.onBatteryLevelChanged(0.2f);
            System.out.println("   battery level read back: " + appState.getBatteryLevel());
            Thread.sleep(200);  // lets the two callbacks print before the stop
            appState.removeListener(listener);
        }

        heading("Stopping");
        kavlor.stopCppKavlor0(core);
        kavlor.awaitState(0);
        heading("Done: state " + name(kavlor.getState()));
        deleteTree(files);
    }

    private static void deleteTree(Path root) throws java.io.IOException {
        try (java.util.stream.Stream<Path> paths = Files.walk(root)) {
            paths.sorted(java.util.Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
    }

    private static void heading(String text) {
        System.out.println("\n-- " + text);
        System.out.flush();
    }

    private static String name(int state) {
        if (state == -2) {
            return "FailedRegistration";
        }
        if (state == -3) {
            return "NoInternet";
        }
        return state >= 0 && state < STATE_NAMES.length ? STATE_NAMES[state] : "Unknown";
    }

    /** Prints each state the library reports and lets the demo wait for the one it expects. */
    private static final class ReportingKavlor extends Kavlor {
        private final BlockingQueue<Integer> states = new LinkedBlockingQueue<>();

        @Override
        public void setState(int state) {
            super.setState(state);
            System.out.println("   state -> " + name(state) + " (on library thread " + Thread.currentThread().getName() + ")");
            System.out.flush();
            states.add(state);
        }

        /** The first state that is neither Configuring nor Registering, within a bound. */
        int awaitSettled() throws InterruptedException {
            while (true) {
                Integer state = states.poll(60, TimeUnit.SECONDS);
                if (state == null) {
                    return getState();
                }
                if (state != 1 && state != 3) {
                    return state;
                }
            }
        }

        void awaitState(int expected) throws InterruptedException {
            long deadline = System.currentTimeMillis() + 10_000;
            while (getState() != expected && System.currentTimeMillis() < deadline) {
                states.poll(100, TimeUnit.MILLISECONDS);
            }
        }
    }
}
