package com.kavlorsys.jnitest;

import com.kavlorsys.core.util.CppSharedPtr;

/** Test-only natives around the loaded sample site; see sample_site_probe_natives.cpp. */
final class SampleSiteProbe {
    private SampleSiteProbe() {}

    static native void loadSite0(CppSharedPtr kavlor, int siteId);

    static native CppSharedPtr site0(CppSharedPtr siteManager, int siteId);

    static native CppSharedPtr building0(CppSharedPtr siteManager, int buildingId);

    static native CppSharedPtr level0(CppSharedPtr siteManager, int buildingId, int levelIndex);

    static native void advertiseChangedPois0(CppSharedPtr poiManager, CppSharedPtr site);

    static native void startNavigation0(CppSharedPtr kavlor);

    static native void locate0(CppSharedPtr pathManager, double lat, double lon, int buildingId, int levelIndex);

    static native void tickNavigation0(CppSharedPtr pathManager);

    static native void startGeofencing0(CppSharedPtr geofenceManager);

    static native void checkGeofenceLocation0(CppSharedPtr geofenceManager, double lat, double lon, int siteId,
            int buildingId, int levelIndex, long seconds);
}
