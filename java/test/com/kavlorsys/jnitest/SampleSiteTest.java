package com.kavlorsys.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.db.InternalKeyValueStore;
import com.kavlorsys.core.feature.FeatureAvailabilityCoordinator;
import com.kavlorsys.core.feature.FeatureAvailabilityCoordinatorListener;
import com.kavlorsys.core.featuretype.FeatureTypeCoordinator;
import com.kavlorsys.core.geojson.FeatureType;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.geometry.GeoPolygon;
import com.kavlorsys.core.graph.GraphManagerListener;
import com.kavlorsys.core.graph.impl.GraphManagerImpl;
import com.kavlorsys.core.management.DataManagerImpl;
import com.kavlorsys.core.management.DataManagerListener;
import com.kavlorsys.core.management.UserManagerImpl;
import com.kavlorsys.core.management.UserManagerListener;
import com.kavlorsys.core.management.UserSession;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.DataType;
import com.kavlorsys.core.management.models.ErrorMessage;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.management.models.MappedBeacon;
import com.kavlorsys.core.management.models.Site;
import com.kavlorsys.core.obstacle.impl.ObstacleManagerImpl;
import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.site.SiteManagerImpl;
import com.kavlorsys.core.site.SiteManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The content natives against a core object that has loaded the sample site from the local backend. */
public class SampleSiteTest {
    private static final Site SITE = new Site(null);
    private static final Building BUILDING = new Building(null);
    private static final Level LEVEL = new Level(null);
    private static final Calls DATA_EVENTS = new Calls();
    private static final Calls CHANGES = new Calls();
    private static final List<CppSharedPtr> CHANGE_LISTENERS = new ArrayList<>();
    private static SampleSite sample;
    private static CppSharedPtr dataListener;

    @BeforeClass
    public static void startOnTheSampleSite() throws Exception {
        NativeProbe.load();
        sample = new SampleSite(true);
        dataListener = new DataManagerImpl().addListener0(sample.kavlor.getCppDataManager0(sample.core), new DataRecorder());
        // The same Java listener twice: two wrappers, each called for every change.
        GraphManagerListener graph = site -> CHANGES.record("graph:" + siteId(site));
        SiteManagerListener sites = () -> CHANGES.record("sites");
        for (int i = 0; i < 2; i++) {
            CHANGE_LISTENERS.add(new GraphManagerImpl().addListener0(sample.kavlor.getCppGraphManager0(sample.core), graph));
            CHANGE_LISTENERS.add(new SiteManagerImpl().addListener0(sample.kavlor.getCppSiteManager0(sample.core), sites));
        }
        CHANGE_LISTENERS.add(new ObstacleManagerImpl().addListener0(sample.kavlor.getCppObstacleManager0(sample.core),
                site -> CHANGES.record("obstacles:" + siteId(site))));
        sample.start(true);
        // The client-level content (beacons, feature types) comes in a pass of its own.
        assertTrue(DATA_EVENTS.calls().toString(), DATA_EVENTS.awaitCall("complete:-999999:true:true:"));
    }

    @AfterClass
    public static void stop() throws Exception {
        sample.close();
    }

    static String siteId(Site site) {
        return site.getCppSharedPtr() == null ? "none" : String.valueOf(SITE.getInternalIdentifier0(site.getCppSharedPtr()));
    }

    /** Every data manager event as text: "begin:42:Poi:true", "end:42:Graph:true:true:[]", ... */
    static final class DataRecorder implements DataManagerListener {
        @Override
        public void onDataManagerReadyForSite(Site site) {
            DATA_EVENTS.record("ready:" + siteId(site));
        }

        @Override
        public void onDataManagerStartDataManagementForSite(Site site, boolean online) {
            DATA_EVENTS.record("start:" + siteId(site) + ":" + online);
        }

        @Override
        public void onDataManagerCompleteAllForSite(Site site, boolean success, boolean online, List<ErrorMessage> errors) {
            DATA_EVENTS.record("complete:" + siteId(site) + ":" + success + ":" + online + ":" + errors);
        }

        @Override
        public void onDataManagerBeginProcessingDataForSite(Site site, DataType type, boolean online) {
            DATA_EVENTS.record("begin:" + siteId(site) + ":" + type + ":" + online);
        }

        @Override
        public void onDataManagerEndProcessingDataForSite(Site site, DataType type, boolean online, boolean success,
                List<ErrorMessage> errors) {
            DATA_EVENTS.record("end:" + siteId(site) + ":" + type + ":" + online + ":" + success + ":" + errors);
        }
    }

    @Test
    public void theDataManagerReportsTheSiteLoadToJavaOnALibraryThread() throws Exception {
        assertTrue(DATA_EVENTS.calls().toString(), DATA_EVENTS.awaitCall("complete:42:true:true:"));
        List<String> events = DATA_EVENTS.calls();
        for (String type : new String[] {"Poi", "Obstacles", "Graph"}) {
            assertTrue(events.toString(), events.contains("begin:42:" + type + ":true"));
            assertTrue(events.toString(), events.contains("end:42:" + type + ":true:true:[]"));
        }
        assertTrue(events.toString(), events.contains("ready:42"));
        assertTrue("client-level content", events.contains("end:-999999:FeatureType:true:true:[]"));
        assertFalse(DATA_EVENTS.threads().contains(Thread.currentThread().getName()));

        DataManagerImpl data = new DataManagerImpl();
        CppSharedPtr manager = sample.kavlor.getCppDataManager0(sample.core);
        assertTrue(data.isContentForSiteReady0(manager, 42));
        assertFalse(data.isContentForSiteReady0(manager, 7));
        data.waitUntilDone0(manager);
        data.removeListener0(manager, dataListener);
        data.removeListener0(manager, dataListener);
    }

    @Test
    public void graphObstacleAndSiteChangesReachEveryWrapperWithTheSite() throws Exception {
        assertTrue(CHANGES.calls().toString(), CHANGES.awaitCall("graph:42"));
        assertTrue(CHANGES.awaitCall("obstacles:42"));
        assertTrue(CHANGES.awaitCall("sites"));
        assertTrue(NativeProbe.drainGlobalQueue0());
        List<String> changes = CHANGES.calls();
        for (String change : new String[] {"graph:42", "sites"}) {
            long heard = changes.stream().filter(change::equals).count();
            assertTrue(change + " in " + changes, heard > 0 && heard % 2 == 0);
        }
        assertFalse(CHANGES.threads().contains(Thread.currentThread().getName()));
    }

    @Test
    public void theSiteManagerLendsTheCachedSiteWithItsBuildingsAndLevels() {
        SiteManagerImpl sites = new SiteManagerImpl();
        CppSharedPtr manager = sample.kavlor.getCppSiteManager0(sample.core);
        CppSharedPtr[] all = sites.getSites0(manager);
        assertEquals(1, all.length);
        CppSharedPtr site = sites.getSiteFromInternalIdentifier0(manager, 42);
        assertEquals(42, SITE.getInternalIdentifier0(all[0]));
        assertEquals("campus-belvedere", SITE.getExternalIdentifier0(site));
        assertEquals("Campus Belvédère", SITE.getTitle0(site));
        assertEquals(42, SITE.getInternalIdentifier0(sites.getSiteFromExternalIdentifier0(manager, "campus-belvedere")));
        BoundingBox box = SITE.getBoundingBox0(site);
        assertEquals(46.52217992, box.northEastLat, 1e-7);
        assertEquals(6.62767419, box.southWestLon, 1e-7);

        List<Building> buildings = SITE.getBuildings0(site);
        List<String> titles = new ArrayList<>();
        for (Building building : buildings) {
            CppSharedPtr handle = building.getCppSharedPtr();
            titles.add(BUILDING.getInternalIdentifier0(handle) + " " + BUILDING.getExternalIdentifier0(handle) + " "
                    + BUILDING.getTitle0(handle));
            assertEquals("the parent", 42, SITE.getInternalIdentifier0(BUILDING.getSite0(handle)));
        }
        assertEquals(Arrays.asList("101 A Bâtiment principal", "102 B Pavillon"), titles);

        CppSharedPtr main = sites.getBuildingFromExternalIdentifier0(manager, "A");
        assertEquals(101, BUILDING.getInternalIdentifier0(main));
        assertEquals(102, BUILDING.getInternalIdentifier0(sites.getBuildingFromInternalIdentifier0(manager, 102)));
        List<Level> levels = BUILDING.getLevels0(main);
        assertEquals(3, levels.size());
        CppSharedPtr ground = levels.get(0).getCppSharedPtr();
        assertEquals(0, LEVEL.getIndex0(ground));
        assertEquals("the long title", "Rez-de-chaussée", LEVEL.getTitle0(ground));
        assertEquals("0", LEVEL.getShortTitle0(ground));
        assertEquals(101, BUILDING.getInternalIdentifier0(LEVEL.getBuilding0(ground)));

        CppSharedPtr outline = BUILDING.getGeometry0(main);
        CppSharedPtr again = BUILDING.getGeometry0(main);
        assertNotNull(outline);
        List<GeoPoint> outer = GeoPolygon.getOuter0(outline);
        assertEquals(5, outer.size());
        assertEquals(46.522, outer.get(0).getLat(), 1e-9);
        assertEquals("equal rings", outer.size(), GeoPolygon.getOuter0(again).size());
    }

    @Test
    public void lookUpsOfWhatTheManagerLacksGiveNull() {
        SiteManagerImpl sites = new SiteManagerImpl();
        CppSharedPtr manager = sample.kavlor.getCppSiteManager0(sample.core);
        assertNull(sites.getSiteFromInternalIdentifier0(manager, 7));
        assertNull(sites.getSiteFromExternalIdentifier0(manager, null));
        assertNull(sites.getBuildingFromInternalIdentifier0(manager, -999999));
        assertNull(sites.getBuildingFromExternalIdentifier0(manager, "Z"));
        assertNull("nothing stored there", sites.getMappedBeacons0(manager, 42, 101, 9));
        assertNull("null manager", sites.getSites0(null));
    }

    @Test
    public void theStoredBeaconsOfALevelAreLentWithTheirProperties() {
        CppSharedPtr[] beacons = new SiteManagerImpl().getMappedBeacons0(sample.kavlor.getCppSiteManager0(sample.core), 42, 101, 0);
        assertEquals(13, beacons.length);
        MappedBeacon reader = new MappedBeacon(null);
        List<Integer> minors = new ArrayList<>();
        for (CppSharedPtr beacon : beacons) {
            assertEquals(1010, reader.getMajor0(beacon));
            assertEquals("6f3c9a2e-8d41-4b7a-9e05-3c2d1b7a4f90", reader.getUuid0(beacon));
            assertEquals("no name property", "", reader.getName0(beacon));
            minors.add(reader.getMinor0(beacon));
        }
        Collections.sort(minors);
        assertEquals(Integer.valueOf(1), minors.get(0));
        assertEquals(-999999, reader.getMajor0(null));
        assertFalse(reader.isEnabled0(null));
    }

    @Test
    public void invalidSitesBuildingsAndLevelsAreFreshAndEmpty() {
        CppSharedPtr site = Site.Companion.getInvalidSite0();
        assertEquals(-999999, SITE.getInternalIdentifier0(site));
        assertEquals("", SITE.getTitle0(site));
        assertEquals(Collections.emptyList(), SITE.getBuildings0(site));
        BoundingBox box = SITE.getBoundingBox0(site);
        assertArrayEquals(new double[] {-999999, -999999, -999999, -999999},
                new double[] {box.northEastLat, box.northEastLon, box.southWestLat, box.southWestLon}, 0.0);

        CppSharedPtr building = Building.Companion.getInvalidBuilding0();
        assertEquals(-999999, BUILDING.getInternalIdentifier0(building));
        assertNull(BUILDING.getSite0(building));
        assertEquals(Collections.emptyList(), BUILDING.getLevels0(building));

        CppSharedPtr level = Level.Companion.getInvalidLevel0();
        assertEquals(-999999, LEVEL.getIndex0(level));
        assertEquals("", LEVEL.getTitle0(level));
        assertNull(LEVEL.getBuilding0(level));
    }

    @Test
    public void featureTypesAreFoundByTypeCodeAndReadFieldByField() {
        FeatureTypeCoordinator coordinator = new FeatureTypeCoordinator();
        CppSharedPtr handle = sample.kavlor.getFeatureTypeCoordinator0(sample.core);
        CppSharedPtr entrance = coordinator.getFeatureType0(handle, "entrance");
        FeatureType reader = new FeatureType(null);
        assertEquals("entrance", reader.getTypeCode0(entrance));
        assertEquals("Entrance", reader.getTitle0(entrance));
        assertEquals("poi", 1, reader.getClass0(entrance));
        assertEquals("icons/entrance.svg", reader.getIconImage0(entrance));
        assertEquals("icon", reader.getMobileDisplayMode0(entrance));
        assertTrue(reader.isMapObject0(entrance));
        assertFalse(reader.isWalkable0(entrance));
        assertEquals(Arrays.asList("point"), reader.getShapes0(entrance));
        assertEquals(Arrays.asList("circulation"), reader.getCategories0(entrance));
        Map<String, String> custom = reader.getCustomFields0(entrance);
        assertEquals("#7D3C98", custom.get("color"));
        assertEquals("#7D3C98", reader.getCustomField0(entrance, "color"));
        assertEquals("", reader.getCustomField0(entrance, "noSuchField"));

        Object[][] classes = {{"entrance", 1, true}, {"entrance", 2, false}, {"nope", -999999, false}, {null, 0, false}};
        for (Object[] c : classes) {
            assertEquals(Arrays.toString(c), c[2], coordinator.isOfClass0(handle, (String) c[0], (Integer) c[1]));
        }
        assertNull(coordinator.getFeatureType0(handle, "Entrance"));
        assertNull(coordinator.getFeatureType0(handle, null));
    }

    @Test
    public void graphAndObstaclesAreStoredForTheSampleSiteOnly() {
        CppSharedPtr graph = sample.kavlor.getCppGraphManager0(sample.core);
        CppSharedPtr obstacles = sample.kavlor.getCppObstacleManager0(sample.core);
        assertTrue(new GraphManagerImpl().hasContentForSite0(graph, 42));
        assertTrue(new ObstacleManagerImpl().hasContentForSite0(obstacles, 42));
        assertFalse(new GraphManagerImpl().hasContentForSite0(graph, 7));
        assertFalse(new ObstacleManagerImpl().hasContentForSite0(obstacles, 7));
    }

    @Test
    public void javaTextsAreKeptInTheKeyValueTable() {
        InternalKeyValueStore store = new InternalKeyValueStore();
        CppSharedPtr storage = sample.kavlor.getCppInternalDataStorage0(sample.core);
        List<String> missing = Calls.logged(0, () -> assertEquals("", store.getValue0(storage, "java.note")));
        assertTrue(missing.toString(), Calls.anyEndsWith(missing, "No value found in the keyvaluestore for key=java.note"));
        String[][] steps = {{"put", "first"}, {"put", "second ✓"}, {"delete", ""}, {"put", "again"}};
        for (String[] step : steps) {
            if (step[0].equals("put")) {
                store.putValue0(storage, "java.note", step[1]);
            } else {
                store.deleteValue0(storage, "java.note");
            }
            assertEquals(Arrays.toString(step), step[1], store.getValue0(storage, "java.note"));
        }
        assertEquals("null storage", "", store.getValue0(null, "java.note"));
    }

    @Test
    public void theUserSessionAndLanguageReachJava() throws Exception {
        UserManagerImpl users = new UserManagerImpl();
        CppSharedPtr manager = sample.kavlor.getCppUserManager0(sample.core);
        UserSession session = users.getCurrentUserSession0(manager);
        assertNotNull(session);
        assertEquals("device-1", session.deviceIdentifier);
        assertEquals("the device identifier again", session.deviceIdentifier, session.userIdentifier);
        assertFalse(session.jwtToken.isEmpty());

        Calls calls = new Calls();
        CppSharedPtr listener = users.addListener0(manager, new UserManagerListener() {
            @Override
            public void onUserManagerUserSessionUpdated(UserSession updated) {
                calls.record("session:" + (updated == null ? null : updated.langCode));
            }

            @Override
            public void onUserManagerPreferredLanguageUpdated(String language) {
                calls.record("language:" + language);
            }
        });
        users.setPreferredLanguage0(manager, "fr-CH");
        assertTrue(calls.calls().toString(), calls.awaitCall("language:fr-CH"));
        assertEquals("fr-CH", users.getCurrentUserSession0(manager).langCode);
        users.removeListener0(manager, listener);
        assertNull(users.getCurrentUserSession0(null));
    }

    @Test
    public void beforeAnyRegistrationThereIsNoSessionNoContentAndNoLoadRunning() throws Exception {
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(KavlorTest.filesParams());
        UserSession[] session = {new UserSession("", "", "", "")};
        List<String> lines = Calls.logged(0,
                () -> session[0] = new UserManagerImpl().getCurrentUserSession0(kavlor.getCppUserManager0(core)));
        assertNull(session[0]);
        assertTrue(lines.toString(), Calls.anyEndsWith(lines, "User session is null."));
        assertNull("null, not an empty array", new SiteManagerImpl().getSites0(kavlor.getCppSiteManager0(core)));
        assertNull(new FeatureTypeCoordinator().getFeatureType0(kavlor.getFeatureTypeCoordinator0(core), "entrance"));
        CppSharedPtr data = kavlor.getCppDataManager0(core);
        assertFalse(new DataManagerImpl().isRunning0(data));
        new DataManagerImpl().waitUntilDone0(data);
    }

    @Test
    public void featureStatesReachEveryWrapperOncePerChangeAndAThrowingListenerHarmsNoOther() throws Exception {
        FeatureAvailabilityCoordinator features = new FeatureAvailabilityCoordinator();
        CppSharedPtr coordinator = sample.kavlor.getFeatureAvailabilityCoordinator0(sample.core);
        Calls calls = new Calls();
        FeatureAvailabilityCoordinatorListener recorder = (feature, state) -> calls.record(feature + "/" + state);
        CppSharedPtr thrower = features.addListener0(coordinator, (feature, state) -> {
            throw new IllegalStateException("a listener that fails");
        });
        CppSharedPtr first = features.addListener0(coordinator, recorder);
        CppSharedPtr second = features.addListener0(coordinator, recorder);
        assertEquals(0, features.isFeatureAvailable0(coordinator, 6));

        features.updateNativeFeatureStateChanged0(coordinator, 6, 14);
        features.updateNativeFeatureStateChanged0(coordinator, 6, 14);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals("two wrappers, one change", Arrays.asList("6/14", "6/14"), calls.calls());
        assertEquals(14, features.isFeatureAvailable0(coordinator, 6));

        features.removeListener0(coordinator, second);
        features.updateNativeFeatureStateChanged0(coordinator, 6, 20);
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(Arrays.asList("6/14", "6/14", "6/20"), calls.calls());
        assertNotNull(thrower);
        assertNotNull(first);
    }

    @Test
    public void aListenerWhoseHandleIsReleasedIsLetGo() throws Exception {
        FeatureAvailabilityCoordinator features = new FeatureAvailabilityCoordinator();
        CppSharedPtr coordinator = sample.kavlor.getFeatureAvailabilityCoordinator0(sample.core);
        // Not a lambda without captures: the virtual machine keeps one instance of those for good.
        FeatureAvailabilityCoordinatorListener listener = new FeatureAvailabilityCoordinatorListener() {
            @Override
            public void onFeatureAvailabilityCoordinatorFeatureStateChanged(int feature, int state) {}
        };
        WeakReference<FeatureAvailabilityCoordinatorListener> held = new WeakReference<>(listener);
        features.addListener0(coordinator, listener);
        listener = null;
        assertTrue("the wrapper's global reference is deleted", Conditions.collectUntil(() -> held.get() == null));
        features.updateNativeFeatureStateChanged0(coordinator, 1, 3);
        assertTrue(NativeProbe.drainGlobalQueue0());
    }
}
