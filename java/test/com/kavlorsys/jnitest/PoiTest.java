package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.PoiManagerListener;
import com.kavlorsys.core.management.internal.GeofenceManagerImpl;
import com.kavlorsys.core.management.models.Site;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.poi.models.PoiContainer;
import com.kavlorsys.core.poi.models.PoiGroup;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The point-of-interest natives against the sample site, with the user's language German. */
public class PoiTest {
    private static OfflineSampleSite sample;
    private static PoiManagerImpl pois;

    @BeforeClass
    public static void startSampleSite() throws Exception {
        sample = new OfflineSampleSite("de");
        pois = new PoiManagerImpl(sample.kavlor.getCppPoiManager0(sample.core));
    }

    @AfterClass
    public static void stopSampleSite() {
        sample.stop();
    }

    private static List<String> titles(PoiContainer container) {
        List<String> titles = new ArrayList<>();
        for (PoiGroup group : container.getGroups()) {
            titles.add(group.getTitle());
        }
        return titles;
    }

    @Test
    public void aPointOfInterestReadsBackEveryFieldAndSurvivesItsBinaryForm() {
        Poi elevator = pois.getPoiWithExternalIdentifier(sample.site(), "A0-P12");
        assertNotNull(elevator);
        assertEquals("Aufzug A", elevator.getTitle());
        assertEquals("elevator-access", elevator.getTypeCode());
        assertFalse(elevator.getSearchType().isEmpty());
        assertTrue(elevator.getKeywords().toString(), elevator.getKeywords().contains("Aufzug"));
        assertEquals("the content's own text where German has none", "Ascenseur vers tous les étages.",
                elevator.getDescription());
        assertEquals("", elevator.getImageUrl());
        assertEquals("", elevator.getIconUrl());
        assertFalse(elevator.toString().isEmpty());
        assertTrue(Poi.isPoi(elevator.getCppSharedPtr()));

        Poi byIdentifier = pois.getPoiWithIdentifier(sample.site(), elevator.getFid());
        assertTrue(byIdentifier.isEqual(elevator));
        assertFalse(elevator.isEqual(pois.getPoiWithExternalIdentifier(sample.site(), "A1-P09")));

        String serialized = elevator.serialize();
        assertTrue("the binary form carries zero bytes", serialized.indexOf('\0') >= 0);
        Poi back = Poi.deserialize(serialized);
        assertNotNull(back);
        assertNotSame(elevator.getCppSharedPtr(), back.getCppSharedPtr());
        assertTrue(back.isEqual(elevator));
        assertNull("a cut binary form is no point of interest",
                Poi.deserialize(serialized.substring(0, serialized.length() / 2)));
        assertNull(Poi.deserialize(""));
    }

    @Test
    public void queriesByPlaceTypeAndName() {
        List<String> none = Collections.emptyList();
        assertTrue(pois.hasContentForSite(OfflineSampleSite.SITE));
        assertFalse(pois.hasContentForSite(-999999));

        List<Poi> all = pois.getPoisForSite(sample.site(), none).getPois();
        assertEquals(84, all.size());
        assertEquals(all.size(), pois.getPoisForSite(sample.site(), none, false).getPois().size());
        for (Poi restroom : pois.getPoisForSite(sample.site(), Arrays.asList("restroom")).getPois()) {
            assertEquals("restroom", restroom.getTypeCode());
        }
        int inA = pois.getPoisForBuilding(sample.building(OfflineSampleSite.BUILDING_A), none).getPois().size();
        int onA0 = pois.getPoisForLevel(sample.level(OfflineSampleSite.BUILDING_A, 0), none).getPois().size();
        assertTrue(inA < all.size() && onA0 < inA && onA0 > 0);

        PoiContainer named = pois.getPoisForSiteWithName(sample.site(), "Aufzug A");
        assertEquals(Arrays.asList("Aufzug A"), titles(named));
        List<Poi> elevators = named.getPois();
        assertEquals("one elevator per level of A", 3, elevators.size());
        assertEquals("a filled list is not filled again", 3, named.getPois().size());
        assertTrue(titles(pois.getPoisForSiteWithName(sample.site(), "aufzug a")).isEmpty());

        ArrayList<String> types = pois.getAllPoiTypes(sample.site());
        assertTrue(types.contains("elevator-access") && types.contains("restroom"));
    }

    @Test
    public void containersFromAGroupAndFromAPoint() {
        PoiGroup group = pois.getPoisForSiteWithName(sample.site(), "Aufzug A").getGroups().get(0);
        PoiContainer fromGroup = PoiContainer.fromGroup(group);
        assertEquals(1, fromGroup.getGroups().size());
        assertEquals(group.getPois().size(), fromGroup.getPois().size());
        assertEquals("elevator-access", group.getType());

        Poi entrance = pois.getPoiWithExternalIdentifier(sample.site(), "A0-P01");
        PoiContainer fromPoi = PoiContainer.fromPoi(entrance);
        assertEquals(1, fromPoi.getPois().size());
        assertEquals(Arrays.asList("Haupteingang"), titles(fromPoi));
        assertEquals(entrance.getDescription(), fromPoi.getGroups().get(0).getDescription());
    }

    @Test
    public void searchesInTheUsersLanguageAndTheContentsOwn() {
        List<String> none = Collections.emptyList();
        assertTrue(titles(pois.searchPoisInSite(sample.site(), "Aufzug", none)).contains("Aufzug A"));
        assertTrue("the default texts are searched too",
                titles(pois.searchPoisInSite(sample.site(), "ascenseur", none)).contains("Aufzug A"));
        assertTrue(titles(pois.searchPoisInBuilding(sample.building(OfflineSampleSite.BUILDING_B), "Aufzug", none))
                .isEmpty());
        PoiContainer empty = pois.searchPoisInSite(sample.site(), "", none);
        assertNotNull("an empty text gives an empty container", empty);
        assertTrue(empty.getPois().isEmpty());
        assertTrue(pois.searchPoisInSite(null, "Aufzug", none).getGroups().isEmpty());
    }

    @Test
    public void missingPlacesAndHandlesGiveTheNeutralValue() {
        List<String> none = Collections.emptyList();
        assertNull(pois.getPoisForSite(null, none));
        assertNull(pois.getPoisForLevelWithName(null, "Aufzug A"));
        assertTrue(pois.getAllPoiTypes(null).isEmpty());
        assertNull(pois.getPoiWithIdentifier(sample.site(), "not an identifier"));
        assertNull(pois.getPoiWithExternalIdentifier(sample.site(), "no such point"));
        assertFalse(Poi.isPoi(null));
        assertFalse("a geofence is no point of interest", Poi.isPoi(new GeofenceManagerImpl(
                sample.kavlor.getCppGeofenceManager0(sample.core)).getGlobalGeofences().get(0).getCppSharedPtr()));

        PoiManagerImpl detached = new PoiManagerImpl(null);
        assertFalse(detached.hasContentForSite(OfflineSampleSite.SITE));
        assertNull(detached.getPoisForSite(sample.site(), none));
        assertNull(detached.addListener(site -> {}));
        assertNull(new Poi(null).getTitle());
        assertNull(PoiContainer.getPoiList0(null));
    }

    /** Remembers each site it is told of and the thread it came on; throws when asked to. */
    static final class RecordingPoiListener implements PoiManagerListener {
        private final List<Site> sites = new ArrayList<>();
        private final List<Thread> threads = new ArrayList<>();
        volatile boolean fail;

        @Override
        public synchronized void onPoiManagerChangedPoisForSite(Site site) {
            sites.add(site);
            threads.add(Thread.currentThread());
            if (fail) {
                throw new IllegalStateException("listener failure");
            }
        }

        synchronized List<Site> sites() {
            return new ArrayList<>(sites);
        }

        synchronized List<Thread> threads() {
            return new ArrayList<>(threads);
        }
    }

    @Test
    public void listenersAreToldOnALibraryThreadUntilRemoved() throws Exception {
        RecordingPoiListener listener = new RecordingPoiListener();
        CppSharedPtr registration = pois.addListener(listener);
        CppSharedPtr managerHandle = sample.kavlor.getCppPoiManager0(sample.core);
        listener.fail = true;
        SampleSiteProbe.advertiseChangedPois0(managerHandle, sample.site());
        assertTrue(Conditions.collectUntil(() -> listener.sites().size() == 1));
        listener.fail = false;
        SampleSiteProbe.advertiseChangedPois0(managerHandle, null);
        assertTrue("a listener that threw is still called", Conditions.collectUntil(() -> listener.sites().size() == 2));
        assertNotNull(listener.sites().get(0).getCppSharedPtr());
        assertNull("no site comes as a Site without a handle", listener.sites().get(1).getCppSharedPtr());
        assertNotSame(Thread.currentThread(), listener.threads().get(0));

        pois.removeListener(registration);
        SampleSiteProbe.advertiseChangedPois0(managerHandle, sample.site());
        assertTrue(NativeProbe.drainGlobalQueue0());
        assertEquals(2, listener.sites().size());
    }
}
