package com.kavlorsys.core.graph.impl;

import com.kavlorsys.core.graph.GraphManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;

/** The graph manager: whether a site has its routing graph, and change listeners. */
public class GraphManagerImpl {
    public native boolean hasContentForSite0(CppSharedPtr manager, int siteId);

    public native CppSharedPtr addListener0(CppSharedPtr manager, GraphManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
