package com.kavlorsys.replay;

import com.kavlorsys.core.configuration.ConfigurationSection;
import com.kavlorsys.core.configuration.ConfigurationWrapper;
import com.kavlorsys.core.connectivity.KVRConnectivityCoordinator;
import com.kavlorsys.core.geofence.GeofenceManagerListener;
import com.kavlorsys.core.locationsharing.models.LocationSharingDirection;
import com.kavlorsys.core.locationsharing.models.LocationSharingNotificationType;
import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.ConfigurationManagerImpl;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.LocationSharingManagerImpl;
import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.PositionManager;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.management.internal.PositionManagerImpl;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.management.models.KavlorEnvironment;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.pathfinding.PathManagerImpl;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.pathfinding.session.PathSessionListener;
import com.kavlorsys.core.pathfinding.session.PathSessionState;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.sensor.SensorDataSupplierImpl;
import com.kavlorsys.core.site.SiteManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

/**
 * An app's day on the sample site, through the natives only. Started online against a backend that
 * serves the site's content and stopped once the content is stored; started again offline on the stored
 * session; the main walk replayed through the supplier natives while a listener hears positions, level
 * changes, geofence events and the navigation session to the point of interest that a search finds;
 * connectivity back during the walk and a location-sharing session started; after the arrival the app
 * goes into the background and back (the saved positions go out), and stops. What the stop kept (the
 * analytics records) goes out at a short start the next morning. The demo prints what the listener
 * hears, the tests assert it.
 */
public final class AppDay {
    public static final int SITE = 42;
    public static final int RUNNING = 4;
    public static final int INDOOR = 3;
    public static final String SEARCH = "Lavaux";
    /** The walk's second at which connectivity comes back: in the elevator lobby, before the ride. */
    public static final double CONNECTIVITY_BACK_AT = 40.0;
    private static final int FOREGROUND = 2;
    private static final int BACKGROUND = 3;
    /** How long the next morning's start stays up, for what it sends. */
    private static final long MORNING_MILLIS = 2000;
    /**
     * The content the offline start needs, by the library's type numbers: points of interest, beacons,
     * obstacles, configuration, graph, codecs, sites and feature types.
     */
    private static final int[] STORED_TYPES = {0, 1, 2, 3, 6, 9, 10, 12};

    /** Step names, as the listener hears them. */
    public static final String STARTED_ONLINE = "started online";
    public static final String CONTENT_STORED = "content stored";
    public static final String STOPPED_ONLINE = "stopped";
    public static final String STARTING_OFFLINE = "starting offline";
    public static final String STARTED_OFFLINE = "started offline";
    public static final String SEARCHED = "search";
    public static final String WALK_STARTED = "walk started";
    public static final String NAVIGATION_STARTED = "navigation started";
    public static final String CONNECTIVITY_BACK = "connectivity back";
    public static final String SHARING_STARTED = "sharing started";
    public static final String WALK_ENDED = "walk ended";
    public static final String NAVIGATION_ENDED = "navigation";
    public static final String BACK_IN_FOREGROUND = "back in the foreground";
    public static final String STOPPING = "stopping";
    public static final String STOPPED = "stopped at the end";
    public static final String STARTED_NEXT_MORNING = "started next morning";
    public static final String STOPPED_NEXT_MORNING = "stopped next morning";

    /** What the app hears; the steps of the day come with a text for a reader. */
    public interface Listener extends PositionManager.Listener, GeofenceManagerListener, PathSessionListener {
        void onStep(String step, String text);
    }

    /** Where and how the day runs. */
    public static final class Settings {
        public String baseUrl;
        public String walkStreams;
        public String clientIdentifier = "client-1";
        public String clientCredential = "dev-secret";
        public String deviceIdentifier = "device-1";
        public String language = "fr";
        public double speed = 1.0;
        /** How long to wait for the arrival after the walk, in walk seconds. */
        public double arrivalWait = 12.0;
    }

    /** What the day came to. */
    public static final class Outcome {
        public final List<Integer> onlineStates = new ArrayList<>();
        public final List<Integer> offlineStates = new ArrayList<>();
        public final List<Integer> morningStates = new ArrayList<>();
        public boolean contentStored;
        public final List<Poi> found = new ArrayList<>();
        public double navigationStart = -1;
        public PathSessionState finalState;
        public volatile String sharingToken;
        public double walkSeconds;
    }

    /** A root object that keeps every state its core object reports. */
    private static final class StateKeeper extends Kavlor {
        private final List<Integer> states = new ArrayList<>();

        @Override
        public synchronized void setState(int state) {
            super.setState(state);
            states.add(state);
        }

        synchronized List<Integer> drain() {
            List<Integer> seen = new ArrayList<>(states);
            states.clear();
            return seen;
        }
    }

    private final Settings settings;
    private final Listener listener;
    private final StateKeeper kavlor = new StateKeeper();
    private CppSharedPtr core;
    private WalkReplay replay;
    private volatile boolean indoors;

    public AppDay(Settings settings, Listener listener) {
        this.settings = settings;
        this.listener = listener;
    }

    /** The core object, once the day has begun (for pictures of the site drawn beside it). */
    public CppSharedPtr core() {
        return core;
    }

    public Kavlor kavlor() {
        return kavlor;
    }

    /** Seconds of the walk since it started (0 before). */
    public double elapsed() {
        return replay == null ? 0.0 : replay.elapsed();
    }

    /** Runs the whole day in a files folder of its own, removed again at the end. */
    public Outcome run() throws Exception {
        Path files = Files.createTempDirectory("velmora-day");
        try {
            return run(files);
        } finally {
            removeTree(files);
        }
    }

    private Outcome run(Path files) throws Exception {
        Outcome outcome = new Outcome();
        core = kavlor.createCppKavlorObject0(params(files));
        replay = new WalkReplay(settings.walkStreams, new LocationDataSupplierImpl(kavlor.getCppLocationDataSupplier0(core)),
                new SensorDataSupplierImpl(kavlor.getCppSensorDataSupplier0(core)), settings.speed);
        PositionManagerImpl positions = new PositionManagerImpl(kavlor.getCppPositionManager0(core));
        GeofenceManagerImpl geofences = new GeofenceManagerImpl(kavlor.getCppGeofenceManager0(core));
        CppSharedPtr positionHandle = positions.addListener(listener);
        CppSharedPtr geofenceHandle = geofences.addListener(listener);
        CppSharedPtr watchHandle = positions.addListener(new IndoorWatch());
        configureUploads();
        boolean walked = false;
        try {
            if (startOnline(outcome) && startOffline(outcome)) {
                walk(outcome);
                walked = true;
            }
        } finally {
            positions.removeListener(positionHandle);
            positions.removeListener(watchHandle);
            geofences.removeListener(geofenceHandle);
            listener.onStep(STOPPING, "Stopping");
            kavlor.stopCppKavlor0(core);
            listener.onStep(STOPPED, "Stopped");
        }
        if (walked) nextMorning(outcome);
        return outcome;
    }

    /**
     * What the stop kept for the backend (the analytics records, the last saved positions) goes out at
     * the next start: the app starts once more, briefly.
     */
    private void nextMorning(Outcome outcome) throws InterruptedException {
        kavlor.drain();
        kavlor.startCppKavlor0(core);
        boolean running = waitForState(RUNNING, 30.0);
        outcome.morningStates.addAll(kavlor.drain());
        listener.onStep(STARTED_NEXT_MORNING, running ? "Started again, online: what the stop kept goes out"
                : "The next start did not reach Running (states " + outcome.morningStates + ")");
        if (running) Thread.sleep(MORNING_MILLIS);
        kavlor.stopCppKavlor0(core);
        listener.onStep(STOPPED_NEXT_MORNING, "Stopped");
    }

    private KavlorParams params(Path files) {
        KavlorParams params = new KavlorParams();
        params.setInternalFilesPath(files.toString());
        params.setEnvironment(KavlorEnvironment.DEVELOPMENT);
        params.setBaseUrl(settings.baseUrl);
        params.setClientIntIdentifier(settings.clientIdentifier);
        params.setDeviceId(settings.deviceIdentifier);
        params.setPreferredLanguage(settings.language);
        Map<KavlorEnvironment, String> credentials = new HashMap<>();
        credentials.put(KavlorEnvironment.DEVELOPMENT, settings.clientCredential);
        params.setEnvironmentClientCredentialMap(credentials);
        return params;
    }

    /** Registers the device and stores the site's content, then stops. */
    private boolean startOnline(Outcome outcome) throws InterruptedException {
        kavlor.startCppKavlor0(core);
        boolean running = waitForState(RUNNING, 30.0);
        listener.onStep(STARTED_ONLINE, running ? "Started online against " + settings.baseUrl
                : "The first start did not reach Running (state " + kavlor.getState() + ")");
        if (running) {
            outcome.contentStored = kavlor.waitUntil0(core, new int[] {SITE}, STORED_TYPES, 60.0) && geofencesStored();
            listener.onStep(CONTENT_STORED, outcome.contentStored ? "The site's content is stored"
                    : "The site's content did not arrive");
        }
        kavlor.stopCppKavlor0(core);
        outcome.onlineStates.addAll(kavlor.drain());
        listener.onStep(STOPPED_ONLINE, "Stopped");
        return running && outcome.contentStored;
    }

    /**
     * The site's geofences are stored once the geofence manager holds both kinds: whether the stored
     * versions show a site's geofences depends on how they were updated, so their versions are not waited for.
     */
    private boolean geofencesStored() throws InterruptedException {
        GeofenceManagerImpl geofences = new GeofenceManagerImpl(kavlor.getCppGeofenceManager0(core));
        long deadline = System.currentTimeMillis() + 30_000;
        while (System.currentTimeMillis() < deadline) {
            CppSharedPtr site = new SiteManagerImpl().getSiteFromInternalIdentifier0(kavlor.getCppSiteManager0(core), SITE);
            if (site != null && !geofences.getGlobalGeofences().isEmpty() && !geofences.getLevelGeofences(site).isEmpty()) {
                return true;
            }
            Thread.sleep(20);
        }
        return false;
    }

    /** Without connectivity, on the session and the content stored by the first start. */
    private boolean startOffline(Outcome outcome) throws InterruptedException {
        connectivity(false);
        listener.onStep(STARTING_OFFLINE, "Connectivity gone; starting again on the stored session");
        kavlor.startCppKavlor0(core);
        boolean running = waitForState(RUNNING, 30.0);
        outcome.offlineStates.addAll(kavlor.drain());
        listener.onStep(STARTED_OFFLINE, running ? "Started offline"
                : "The offline start did not reach Running (states " + outcome.offlineStates + ")");
        return running;
    }

    private void walk(Outcome outcome) throws Exception {
        new AppStateManagerImpl(kavlor.getAppStateCppManager0(core)).onAppStateChanged(FOREGROUND);
        CppSharedPtr site = new SiteManagerImpl().getSiteFromInternalIdentifier0(kavlor.getCppSiteManager0(core), SITE);
        outcome.found.addAll(new PoiManagerImpl(kavlor.getCppPoiManager0(core)).searchPoisInSite(site, SEARCH, null).getPois());
        Poi destination = outcome.found.isEmpty() ? null : outcome.found.get(0);
        listener.onStep(SEARCHED, "Search \"" + SEARCH + "\": "
                + (destination == null ? "nothing" : destination.getTitle() + " (" + destination.getEid() + ")"));

        Walker walker = new Walker();
        walker.start();
        listener.onStep(WALK_STARTED, String.format("Walking (%.0f s of walk%s)", replay.length(),
                settings.speed == 1.0 ? ", in real time" : String.format(", %.0f times faster", settings.speed)));
        PathSession session = null;
        CppSharedPtr sessionHandle = null;
        boolean online = false;
        String sharingAnnounced = null;
        while (walker.isAlive()) {
            if (session == null && destination != null && indoors) {
                session = new PathManagerImpl(kavlor.getCppPathManager0(core)).startPathSession(Collections.singletonList(destination));
                if (session != null) {
                    outcome.navigationStart = replay.elapsed();
                    sessionHandle = session.addListener(listener);
                    listener.onStep(NAVIGATION_STARTED, "Navigation to " + destination.getTitle() + " started");
                }
            }
            if (!online && replay.elapsed() >= CONNECTIVITY_BACK_AT) {
                online = true;
                connectivityBack(outcome);
            }
            if (sharingAnnounced == null && outcome.sharingToken != null) {
                sharingAnnounced = outcome.sharingToken;
                listener.onStep(SHARING_STARTED, "Sharing the location with token " + sharingAnnounced);
            }
            walker.join(50);
        }
        if (walker.failure != null) throw new IllegalStateException("the walk replay failed", walker.failure);
        outcome.walkSeconds = walker.seconds;
        listener.onStep(WALK_ENDED, "The walk has ended");
        if (session != null) {
            long deadline = System.currentTimeMillis() + (long) (settings.arrivalWait * 1000 / settings.speed);
            while (session.getState() != PathSessionState.ARRIVED && System.currentTimeMillis() < deadline) {
                Thread.sleep(20);
            }
            outcome.finalState = session.getState();
            listener.onStep(NAVIGATION_ENDED, "Navigation ends " + outcome.finalState);
            session.removeListener(sessionHandle);
        }
        if (outcome.sharingToken != null) {
            new LocationSharingManagerImpl().stopSharingSession0(kavlor.getCppLocationSharingManager0(core), outcome.sharingToken);
        }
        // The phone goes into the pocket and comes out again: back in the foreground, the positions saved
        // since the sharing began are uploaded.
        AppStateManagerImpl appState = new AppStateManagerImpl(kavlor.getAppStateCppManager0(core));
        appState.onAppStateChanged(BACKGROUND);
        appState.onAppStateChanged(FOREGROUND);
        listener.onStep(BACK_IN_FOREGROUND, "The app went into the background and came back");
    }

    /**
     * The app's own settings, made once before the first start: the positions on the site are kept for
     * upload. (A change of the configuration during the walk would restart the position estimate.)
     */
    private void configureUploads() {
        ConfigurationWrapper sharing = new ConfigurationWrapper(ConfigurationWrapper.createDefaultConfiguration0());
        CppSharedPtr section = sharing.getLocationSharingConfiguration0(sharing.cppConfiguration);
        new ConfigurationSection().setBoolean0(section, "shouldUploadLocationDataOnSite", true);
        new ConfigurationManagerImpl().updateRuntimeConfiguration0(kavlor.getCppConfigurationManager0(core), sharing);
    }

    /** Connectivity returns; the app starts sharing the location. */
    private void connectivityBack(Outcome outcome) {
        connectivity(true);
        listener.onStep(CONNECTIVITY_BACK, "Connectivity back");
        new LocationSharingManagerImpl().startSharingSession0(kavlor.getCppLocationSharingManager0(core), "day", 3600,
                (token, hasToken) -> {
                    if (hasToken) outcome.sharingToken = token;
                }, LocationSharingNotificationType.PUSH, LocationSharingDirection.SHARE, Collections.emptyList());
    }

    private void connectivity(boolean hasInternet) {
        new KVRConnectivityCoordinator().setHasInternet0(kavlor.getCppNetworkCoordinator0(core), hasInternet);
    }

    private boolean waitForState(int state, double boundSeconds) throws InterruptedException {
        long deadline = System.currentTimeMillis() + (long) (boundSeconds * 1000);
        while (kavlor.getState() != state) {
            if (System.currentTimeMillis() >= deadline) return false;
            Thread.sleep(10);
        }
        return true;
    }

    /** Notes the first indoor location, where the navigation session starts. */
    private final class IndoorWatch implements PositionManager.Listener {
        @Override
        public void onPositionManagerCalculatedLocation(CalculatedLocation location) {
            if (location.getType() == INDOOR) indoors = true;
        }

        @Override
        public void onPositionManagerDetectedPositionLevelChange(Level level) {}

        @Override
        public void onPositionManagerPositionIsFading() {}

        @Override
        public void onPositionManagerPositionIsLost() {}

        @Override
        public void onPositionManagerPositioningServiceStateChangedTo(PositioningServiceState state) {}
    }

    /** Plays the walk on a thread of its own. */
    private final class Walker extends Thread {
        volatile Throwable failure;
        volatile double seconds;

        Walker() {
            super("walk replay");
        }

        @Override
        public void run() {
            try {
                seconds = replay.play();
            } catch (Throwable t) {
                failure = t;
            }
        }
    }

    private static void removeTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
                Files.deleteIfExists(path);
            }
        }
    }
}
