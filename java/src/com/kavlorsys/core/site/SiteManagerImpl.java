package com.kavlorsys.core.site;

import com.kavlorsys.core.util.CppSharedPtr;

/** The site and building manager: look-ups of the cached sites and buildings, stored beacons and reload listeners. */
public class SiteManagerImpl {
    public native CppSharedPtr getSiteFromInternalIdentifier0(CppSharedPtr manager, int siteId);

    public native CppSharedPtr getSiteFromExternalIdentifier0(CppSharedPtr manager, String siteId);

    public native CppSharedPtr getBuildingFromInternalIdentifier0(CppSharedPtr manager, int buildingId);

    public native CppSharedPtr getBuildingFromExternalIdentifier0(CppSharedPtr manager, String buildingId);

    public native CppSharedPtr[] getSites0(CppSharedPtr manager);

    public native CppSharedPtr[] getMappedBeacons0(CppSharedPtr manager, int siteId, int buildingId, int level);

    public native CppSharedPtr addListener0(CppSharedPtr manager, SiteManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
