package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.locationsharing.LocationSharingLocationsCallback;
import com.kavlorsys.core.locationsharing.LocationSharingManagerListener;
import com.kavlorsys.core.locationsharing.models.IdentifierPair;
import com.kavlorsys.core.locationsharing.models.LocationSharingDirection;
import com.kavlorsys.core.locationsharing.models.LocationSharingNotificationType;
import com.kavlorsys.core.locationsharing.models.LocationSharingPeerType;
import com.kavlorsys.core.locationsharing.models.LocationSharingSubscriberData;
import com.kavlorsys.core.locationsharing.models.OnlineLocation;
import com.kavlorsys.core.management.LocationSharingManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import java.lang.ref.WeakReference;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.function.Consumer;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The location sharing natives against a started core object and a backend with scripted answers. */
public class LocationSharingTest {
    private static final LocationSharingManagerImpl SHARING = new LocationSharingManagerImpl();
    private static SampleSite sample;
    private static CppSharedPtr manager;

    @BeforeClass
    public static void start() throws Exception {
        NativeProbe.load();
        sample = new SampleSite(false, "--sharing").start(false);
        manager = sample.kavlor.getCppLocationSharingManager0(sample.core);
    }

    @AfterClass
    public static void stop() throws Exception {
        sample.close();
    }

    private static boolean requested(RegistrationBackend backend, String line) throws InterruptedException {
        return Conditions.collectUntil(() -> backend.requests().stream().anyMatch(request -> request.startsWith(line)));
    }

    @Test
    public void eachNativeSendsItsRequestWithEncodedTextsAndWholeLongs() throws Exception {
        LocationSharingLocationsCallback ignored = locations -> { };
        Object[][] cases = {
            {(Runnable) () -> SHARING.getLocations0(manager, LocationSharingPeerType.UNKNOWN, 0, ignored),
                "REQUEST GET /api/v8/location-sharing/positions?lastNSeconds=3600 "},
            {(Runnable) () -> SHARING.getLocations0(manager, LocationSharingPeerType.GROUP, 4294967297L, ignored),
                "REQUEST GET /api/v8/location-sharing/positions?lastNSeconds=4294967297&peerType=Group "},
            {(Runnable) () -> SHARING.getAssetLocations0(manager, "", 60, ignored),
                "REQUEST GET /api/v8/assets/positions?lastNSeconds=60 "},
            {(Runnable) () -> SHARING.getAssetLocations0(manager, "cart 1", 60, ignored),
                "REQUEST GET /api/v8/assets/positions?lastNSeconds=60&assetIdentifier=cart%201 "},
            {(Runnable) () -> SHARING.getAssets0(manager, assets -> { }, 7200),
                "REQUEST GET /api/v8/assets?expiry=7200 "},
            {(Runnable) () -> SHARING.subscribe0(manager, "t k", "", LocationSharingPeerType.ALL),
                "REQUEST POST /api/v8/location-sharing/tokens/all/subscribers "},
            {(Runnable) () -> SHARING.subscribe0(manager, "tok-1", "me", LocationSharingPeerType.GROUP),
                "REQUEST POST /api/v8/location-sharing/tokens/tok-1/subscribers?alias=me "},
            {(Runnable) () -> SHARING.unsubscribe0(manager, "t", LocationSharingPeerType.GEOFENCE),
                "REQUEST DELETE /api/v8/location-sharing/tokens/geofence/subscribers "},
            {(Runnable) () -> SHARING.stopSharingSession0(manager, "tok-9"),
                "REQUEST DELETE /api/v8/location-sharing/tokens/tok-9 "},
            {(Runnable) () -> SHARING.setExternalUserId0(manager, "ada b"),
                "REQUEST PUT /api/v8/devices?externalUserId=ada%20b "},
            {(Runnable) () -> SHARING.startSharingSession0(manager, "walk", 60, (token, hasToken) -> { },
                    LocationSharingNotificationType.PUSH, LocationSharingDirection.SHARE, Collections.emptyList()),
                "REQUEST POST /api/v8/location-sharing/tokens {\"alias\":\"walk\",\"expiryTimestamp\":"},
        };
        for (Object[] c : cases) {
            ((Runnable) c[0]).run();
            assertTrue(c[1] + " in " + sample.backend.requests(), requested(sample.backend, (String) c[1]));
        }
        String session = sample.backend.requests().stream().filter(line -> line.contains("\"alias\":\"walk\"")).findFirst().get();
        assertTrue(session, session.endsWith(",\"notificationType\":\"Push\",\"recipients\":[],\"sharingDirection\":\"Share\"}"));
    }

    /** Runs the native with a callback that keeps what it is given; waits for it. */
    private static <T> T answer(Consumer<Consumer<T>> call) throws Exception {
        Object[] given = new Object[2];
        call.accept(value -> {
            synchronized (given) {
                given[0] = value;
                given[1] = Thread.currentThread();
                given.notifyAll();
            }
        });
        synchronized (given) {
            long deadline = System.currentTimeMillis() + 20_000;
            while (given[1] == null && System.currentTimeMillis() < deadline) {
                given.wait(100);
            }
        }
        assertNotNull("answered", given[1]);
        assertNotEquals("on a library thread", Thread.currentThread(), given[1]);
        @SuppressWarnings("unchecked")
        T value = (T) given[0];
        return value;
    }

    @Test
    public void answersReachTheJavaCallbacksAsModelObjects() throws Exception {
        List<OnlineLocation> locations = answer(done ->
                SHARING.getLocations0(manager, LocationSharingPeerType.ALL, 30, done::accept));
        assertEquals("the record without a device identifier is left out", 1, locations.size());
        OnlineLocation ada = locations.get(0);
        assertEquals("ada/device-7", ada.identifiers.toString());
        assertEquals("Ada", ada.name);
        assertEquals("degrees become radians", Math.PI / 2, ada.rotation, 1e-12);
        assertEquals(1700000000123L, ada.timestamp);
        assertNotNull(ada.location.getCppSharedPtr());

        List<IdentifierPair> assets = answer(done -> SHARING.getAssets0(manager, done::accept, 60));
        assertEquals("[cart-1/tag-1]", assets.toString());

        List<LocationSharingSubscriberData> subscribers = answer(done -> SHARING.getSubscribers0(manager, done::accept));
        assertEquals(1, subscribers.size());
        assertEquals("tok-9", subscribers.get(0).token);
        assertEquals("[ada/device-7]", subscribers.get(0).subscribers.toString());
        assertEquals(1700000100L, subscribers.get(0).expiryDate);

        String token = answer(done -> SHARING.startSharingSession0(manager, "walk", 600,
                (text, hasToken) -> done.accept(text + ":" + hasToken), LocationSharingNotificationType.EMAIL,
                new LocationSharingDirection(3), Arrays.asList("a@example.org", "b@example.org")));
        assertEquals("tok-9:true", token);
    }

    /** Records each list answer by its size, or each session answer as "token:hasToken". */
    private static LocationSharingLocationsCallback recordingLocations(Calls calls) {
      return locations -> calls.record("locations " + locations.size());
    }

    @Test
    public void aRequestThatFailsOrIsNeverSentAnswersOnceAndLetsTheCallbackGo() throws Exception {
      Calls neverSentCalls = new Calls();
      LocationSharingLocationsCallback[] neverSent = {recordingLocations(neverSentCalls)};
      WeakReference<Object> refused = new WeakReference<>(neverSent[0]);
      List<String> lines = Calls.logged(3, () -> SHARING.getLocations0(manager, null, 0, neverSent[0]));
      assertTrue(lines.toString(), Calls.anyEndsWith(lines, "No location sharing peer type given, request not sent"));
      neverSent[0] = null;
      assertTrue("a request never sent", Conditions.collectUntil(() -> refused.get() == null));
      assertEquals("a request never sent answers with nothing", List.of("locations 0"), neverSentCalls.calls());

      Calls sessionCalls = new Calls();
      SHARING.startSharingSession0(manager, "walk", 60,
          (token, hasToken)
              -> sessionCalls.record(token + ":" + hasToken),
          null, LocationSharingDirection.SHARE, Collections.emptyList());
      assertTrue(Conditions.collectUntil(() -> !sessionCalls.calls().isEmpty()));
      assertEquals("a session never started has no token", List.of(":false"), sessionCalls.calls());

      try (SampleSite silent = new SampleSite(false).start(false)) {
        CppSharedPtr other = silent.kavlor.getCppLocationSharingManager0(silent.core);
        Calls calls = new Calls();
        LocationSharingLocationsCallback failing = recordingLocations(calls);
        WeakReference<Object> unanswered = new WeakReference<>(failing);
        SHARING.getLocations0(other, LocationSharingPeerType.UNKNOWN, 10, failing);
        SHARING.getAssets0(other, assets -> calls.record("assets " + assets.size()), 60);
        SHARING.getSubscribers0(other, subscribers -> calls.record("subscribers " + subscribers.size()));
        failing = null;
        assertTrue(requested(silent.backend, "REQUEST GET /api/v8/location-sharing/positions?lastNSeconds=10 "));
        assertTrue("a failed answer", Conditions.collectUntil(() -> unanswered.get() == null));
        assertTrue(Conditions.collectUntil(() -> calls.calls().size() == 3));
        assertEquals("each failed request answers once with an empty list",
            Set.of("locations 0", "assets 0", "subscribers 0"), Set.copyOf(calls.calls()));
      }
    }

    @Test
    public void listenersAreRegisteredAndRemovedAgainAndAgain() {
        LocationSharingManagerListener listener = new LocationSharingManagerListener() {
            @Override
            public void onLocationSharingOnlineLocationsUpdated(List<OnlineLocation> locations) {}

            @Override
            public void onLocationSharingSharingRequestReceived(String deviceIdentifier, String alias,
                    LocationSharingDirection direction) {}
        };
        CppSharedPtr first = SHARING.addListener0(manager, listener);
        assertNotNull(SHARING.addListener0(manager, listener));
        SHARING.removeListener0(manager, first);
        SHARING.removeListener0(manager, first);
        SHARING.removeListener0(manager, null);
    }
}
