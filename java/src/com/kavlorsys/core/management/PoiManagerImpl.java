package com.kavlorsys.core.management;

import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.poi.models.PoiContainer;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/**
 * The Java face of the library's point-of-interest manager. Places (site, building, level) are passed
 * as their handles; a null place gives no result. Keep the handle that {@link #addListener} returns for
 * as long as the listener should be called.
 */
public class PoiManagerImpl {
    private final CppSharedPtr nativeRef;

    public PoiManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    public CppSharedPtr addListener(PoiManagerListener listener) {
        return addListener0(nativeRef, listener);
    }

    public void removeListener(CppSharedPtr listenerHandle) {
        removeListener0(nativeRef, listenerHandle);
    }

    public boolean hasContentForSite(int siteId) {
        return hasContentForSite0(nativeRef, siteId);
    }

    public PoiContainer getPoisForSite(CppSharedPtr site, List<String> types) {
        return container(getPoisForSite0(nativeRef, site, types));
    }

    public PoiContainer getPoisForBuilding(CppSharedPtr building, List<String> types) {
        return container(getPoisForBuilding0(nativeRef, building, types));
    }

    public PoiContainer getPoisForLevel(CppSharedPtr level, List<String> types) {
        return container(getPoisForLevel0(nativeRef, level, types));
    }

    public PoiContainer getPoisForSite(CppSharedPtr site, List<String> types, boolean sortByProximity) {
        return container(getPoisForSiteWithShouldSortByProximity0(nativeRef, site, types, sortByProximity));
    }

    public PoiContainer getPoisForBuilding(CppSharedPtr building, List<String> types, boolean sortByProximity) {
        return container(getPoisForBuildingWithShouldSortByProximity0(nativeRef, building, types, sortByProximity));
    }

    public PoiContainer getPoisForLevel(CppSharedPtr level, List<String> types, boolean sortByProximity) {
        return container(getPoisForLevelWithShouldSortByProximity0(nativeRef, level, types, sortByProximity));
    }

    public PoiContainer getPoisForSiteWithName(CppSharedPtr site, String name) {
        return container(getPoisForSiteWithName0(nativeRef, site, name));
    }

    public PoiContainer getPoisForBuildingWithName(CppSharedPtr building, String name) {
        return container(getPoisForBuildingWithName0(nativeRef, building, name));
    }

    public PoiContainer getPoisForLevelWithName(CppSharedPtr level, String name) {
        return container(getPoisForLevelWithName0(nativeRef, level, name));
    }

    public Poi getPoiWithIdentifier(CppSharedPtr site, String identifier) {
        return poi(getPoiWithIdentifier0(nativeRef, site, identifier));
    }

    public Poi getPoiWithExternalIdentifier(CppSharedPtr site, String externalIdentifier) {
        return poi(getPoiWithExternalIdentifier0(nativeRef, site, externalIdentifier));
    }

    public PoiContainer searchPoisInSite(CppSharedPtr site, String text, List<String> types) {
        return container(searchPoisInSite0(nativeRef, site, text, types));
    }

    public PoiContainer searchPoisInBuilding(CppSharedPtr building, String text, List<String> types) {
        return container(searchPoisInBuilding0(nativeRef, building, text, types));
    }

    public ArrayList<String> getAllPoiTypes(CppSharedPtr site) {
        return getAllPoiTypes0(nativeRef, site);
    }

    private static PoiContainer container(CppSharedPtr handle) {
        return handle == null ? null : new PoiContainer(handle);
    }

    private static Poi poi(CppSharedPtr handle) {
        return handle == null ? null : new Poi(handle);
    }

    private native CppSharedPtr addListener0(CppSharedPtr manager, PoiManagerListener listener);

    private native void removeListener0(CppSharedPtr manager, CppSharedPtr listener);

    private native boolean hasContentForSite0(CppSharedPtr manager, int siteId);

    private native CppSharedPtr getPoisForSite0(CppSharedPtr manager, CppSharedPtr site, List<String> types);

    private native CppSharedPtr getPoisForBuilding0(CppSharedPtr manager, CppSharedPtr building, List<String> types);

    private native CppSharedPtr getPoisForLevel0(CppSharedPtr manager, CppSharedPtr level, List<String> types);

    private native CppSharedPtr getPoisForSiteWithShouldSortByProximity0(CppSharedPtr manager, CppSharedPtr site,
            List<String> types, boolean sort);

    private native CppSharedPtr getPoisForBuildingWithShouldSortByProximity0(CppSharedPtr manager,
            CppSharedPtr building, List<String> types, boolean sort);

    private native CppSharedPtr getPoisForLevelWithShouldSortByProximity0(CppSharedPtr manager, CppSharedPtr level,
            List<String> types, boolean sort);

    private native CppSharedPtr getPoisForSiteWithName0(CppSharedPtr manager, CppSharedPtr site, String name);

    private native CppSharedPtr getPoisForBuildingWithName0(CppSharedPtr manager, CppSharedPtr building, String name);

    private native CppSharedPtr getPoisForLevelWithName0(CppSharedPtr manager, CppSharedPtr level, String name);

    private native CppSharedPtr getPoiWithIdentifier0(CppSharedPtr manager, CppSharedPtr site, String identifier);

    private native CppSharedPtr getPoiWithExternalIdentifier0(CppSharedPtr manager, CppSharedPtr site,
            String externalIdentifier);

    private native CppSharedPtr searchPoisInSite0(CppSharedPtr manager, CppSharedPtr site, String text,
            List<String> types);

    private native CppSharedPtr searchPoisInBuilding0(CppSharedPtr manager, CppSharedPtr building, String text,
            List<String> types);

    private native ArrayList<String> getAllPoiTypes0(CppSharedPtr manager, CppSharedPtr site);
}
