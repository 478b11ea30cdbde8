package com.kavlorsys.jnitest;

import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.connectivity.KVRConnectivityCoordinator;
import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * A core object started offline on the sample site's content package (site 42, "Campus Belvédère"),
 * with its points of interest and geofences stored. One per test class: start it in @BeforeClass.
 */
final class OfflineSampleSite {
    static final int GLOBAL = -999999;
    static final int SITE = 42;
    static final int BUILDING_A = 101;
    static final int BUILDING_B = 102;
    private static final int NO_INTERNET = -3;  // the state a start without a connection ends in

    // The site's origin and the metres per degree there: local x east, y north.
    private static final double ORIGIN_LAT = 46.5220000;
    private static final double ORIGIN_LON = 6.6280000;
    private static final double LAT_PER_METRE = 8.9959e-6;
    private static final double LON_PER_METRE = 1.30324e-5;

    final RecordingKavlor kavlor = new RecordingKavlor();
    final CppSharedPtr core;

    /** Started with the user's preferred language. */
    OfflineSampleSite(String language) throws Exception {
        NativeProbe.load();
        Path files = Files.createTempDirectory("velmora-sample");
        files.toFile().deleteOnExit();
        Path source = Paths.get(System.getProperty("velmora.samplePackage"));
        Files.copy(source, files.resolve(source.getFileName()));
        KavlorParams params = KavlorTest.filesParams();
        params.setInternalFilesPath(files.toString());
        params.setPreferredLanguage(language);
        core = kavlor.createCppKavlorObject0(params);
        // Offline from the start: the library goes straight to its stored content.
        new KVRConnectivityCoordinator().setHasInternet0(kavlor.getCppNetworkCoordinator0(core), false);
        kavlor.startCppKavlor0(core);
        SampleSiteProbe.loadSite0(core, GLOBAL);
        SampleSiteProbe.loadSite0(core, SITE);
        PoiManagerImpl pois = new PoiManagerImpl(kavlor.getCppPoiManager0(core));
        GeofenceManagerImpl geofences = new GeofenceManagerImpl(kavlor.getCppGeofenceManager0(core));
        assertTrue("the sample site's points of interest and geofences are stored", Conditions.collectUntil(
                () -> site() != null && pois.hasContentForSite(SITE) && !geofences.getLevelGeofences(site()).isEmpty()
                        && !geofences.getGlobalGeofences().isEmpty()));
        // Offline, the start ends in a failed registration, which stops the managers it started. That
        // stop may come late on a busy machine: the managers a test starts itself must come after it, or
        // it stops them under the test.
        assertTrue("the offline start has ended", Conditions.collectUntil(
                () -> kavlor.states().contains(NO_INTERNET)));
    }

    void stop() {
        kavlor.stopCppKavlor0(core);
    }

    CppSharedPtr site() {
        return SampleSiteProbe.site0(kavlor.getCppSiteManager0(core), SITE);
    }

    CppSharedPtr building(int buildingId) {
        return SampleSiteProbe.building0(kavlor.getCppSiteManager0(core), buildingId);
    }

    CppSharedPtr level(int buildingId, int levelIndex) {
        return SampleSiteProbe.level0(kavlor.getCppSiteManager0(core), buildingId, levelIndex);
    }

    static double latitudeAt(double y) {
        return ORIGIN_LAT + y * LAT_PER_METRE;
    }

    static double longitudeAt(double x) {
        return ORIGIN_LON + x * LON_PER_METRE;
    }

    static double eastOf(double longitude) {
        return (longitude - ORIGIN_LON) / LON_PER_METRE;
    }

    static double northOf(double latitude) {
        return (latitude - ORIGIN_LAT) / LAT_PER_METRE;
    }
}
