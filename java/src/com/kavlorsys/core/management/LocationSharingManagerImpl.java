package com.kavlorsys.core.management;

import com.kavlorsys.core.locationsharing.LocationSharingAssetsCallback;
import com.kavlorsys.core.locationsharing.LocationSharingLocationsCallback;
import com.kavlorsys.core.locationsharing.LocationSharingManagerListener;
import com.kavlorsys.core.locationsharing.LocationSharingSessionCallback;
import com.kavlorsys.core.locationsharing.LocationSharingSubscribersCallback;
import com.kavlorsys.core.locationsharing.models.LocationSharingDirection;
import com.kavlorsys.core.locationsharing.models.LocationSharingNotificationType;
import com.kavlorsys.core.locationsharing.models.LocationSharingPeerType;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/** Location sharing: sessions, subscriptions, positions of others and of assets, and listeners. Answers come later, on a library thread. */
public class LocationSharingManagerImpl {
    public native void setExternalUserId0(CppSharedPtr manager, String externalUserId);

    public native void getSubscribers0(CppSharedPtr manager, LocationSharingSubscribersCallback callback);

    public native void startSharingSession0(CppSharedPtr manager, String alias, long expirySeconds, LocationSharingSessionCallback callback, LocationSharingNotificationType notificationType, LocationSharingDirection direction, List<String> recipients);

    public native void stopSharingSession0(CppSharedPtr manager, String token);

    public native void getLocations0(CppSharedPtr manager, LocationSharingPeerType peerType, long lastNSeconds, LocationSharingLocationsCallback callback);

    public native void getAssets0(CppSharedPtr manager, LocationSharingAssetsCallback callback, long expiry);

    public native void getAssetLocations0(CppSharedPtr manager, String assetIdentifier, long lastNSeconds, LocationSharingLocationsCallback callback);

    public native void subscribe0(CppSharedPtr manager, String token, String alias, LocationSharingPeerType peerType);

    public native void unsubscribe0(CppSharedPtr manager, String token, LocationSharingPeerType peerType);

    public native CppSharedPtr addListener0(CppSharedPtr manager, LocationSharingManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
