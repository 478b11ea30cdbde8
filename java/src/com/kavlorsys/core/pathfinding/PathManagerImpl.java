package com.kavlorsys.core.pathfinding;

import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.session.PathSession;
import com.kavlorsys.core.positioning.model.LocationAware;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/** The Java face of the library's path manager: routes, navigation sessions and the portal mode. */
public class PathManagerImpl {
    /** Portal modes: every portal, comfortable ones only, accessible ones only. */
    public static final int MODE_ALL_PORTALS = 0;
    public static final int MODE_COMFORTABLE_ONLY = 1;
    public static final int MODE_ACCESSIBLE_ONLY = 2;

    private final CppSharedPtr nativeRef;

    public PathManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    public void setCurrentMode(int mode) {
        setCurrentMode0(nativeRef, mode);
    }

    /** Metres, level changes counted as walking; -999999 without valid coordinates. */
    public double getApproximateDistance(LocationAware from, LocationAware to) {
        return getApproximateDistance0(nativeRef, from, to);
    }

    /** The fastest path to the best of the destinations; null when none is found. */
    public Path calculatePath(LocationAware source, List<? extends LocationAware> destinations) {
        return calculatePath0(nativeRef, source, destinations);
    }

    /** The same from the user's latest calculated location. */
    public Path calculatePath(List<? extends LocationAware> destinations) {
        return calculatePathWithoutSource0(nativeRef, destinations);
    }

    public PathSession startPathSession(List<? extends LocationAware> destinations) {
        return startPathSession0(nativeRef, destinations);
    }

    private native void setCurrentMode0(CppSharedPtr manager, int mode);

    private native double getApproximateDistance0(CppSharedPtr manager, LocationAware from, LocationAware to);

    private native Path calculatePath0(CppSharedPtr manager, LocationAware source,
            List<? extends LocationAware> destinations);

    private native Path calculatePathWithoutSource0(CppSharedPtr manager, List<? extends LocationAware> destinations);

    private native PathSession startPathSession0(CppSharedPtr manager, List<? extends LocationAware> destinations);
}
