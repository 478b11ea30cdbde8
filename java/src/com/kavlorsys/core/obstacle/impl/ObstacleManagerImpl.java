package com.kavlorsys.core.obstacle.impl;

import com.kavlorsys.core.obstacle.ObstacleManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;

/** The obstacle manager: whether a site has its obstacles, and change listeners. */
public class ObstacleManagerImpl {
    public native boolean hasContentForSite0(CppSharedPtr manager, int siteId);

    public native CppSharedPtr addListener0(CppSharedPtr manager, ObstacleManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
