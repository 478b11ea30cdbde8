package com.kavlorsys.core.management;

import com.kavlorsys.core.util.CppSharedPtr;

/** The data manager: content readiness, content loads of sites and their progress listeners. */
public class DataManagerImpl {
    public native boolean isContentForSiteReady0(CppSharedPtr manager, int siteId);

    public native CppSharedPtr addListener0(CppSharedPtr manager, DataManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);

    public native boolean isRunning0(CppSharedPtr manager);

    public native void loadDataForSite0(CppSharedPtr manager, int siteId, boolean force);

    public native void waitUntilDone0(CppSharedPtr manager);
}
