package com.kavlorsys.core.pathfinding.session;

import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.util.CppSharedPtr;

/**
 * A navigation session from the user's position to one destination. Keep the handle that {@link
 * #addListener} returns for as long as the listener should be called.
 */
public class PathSession {
    private final CppSharedPtr cppSharedPtr;

    public PathSession(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public void abort() {
        abort0(cppSharedPtr);
    }

    /** A copy of the current path; null before the first. */
    public Path getCurrentPath() {
        return getCurrentPath0(cppSharedPtr);
    }

    public Object getSource() {
        return getSource0(cppSharedPtr);
    }

    /** A Poi, Feature or Location, by what the destination is. */
    public Object getDestination() {
        return getDestination0(cppSharedPtr);
    }

    public LiveDirection getLiveDirection() {
        return getLiveDirection0(cppSharedPtr);
    }

    public PathSessionState getState() {
        return PathSessionState.getStateFromOrdinal(getState0(cppSharedPtr));
    }

    public String getFailureMessage() {
        return getFailureMessage0(cppSharedPtr);
    }

    public CppSharedPtr addListener(PathSessionListener listener) {
        return addListener0(cppSharedPtr, listener);
    }

    public void removeListener(CppSharedPtr listenerHandle) {
        removeListener0(cppSharedPtr, listenerHandle);
    }

    private native void abort0(CppSharedPtr session);

    private native Path getCurrentPath0(CppSharedPtr session);

    private native Object getSource0(CppSharedPtr session);

    private native Object getDestination0(CppSharedPtr session);

    private native LiveDirection getLiveDirection0(CppSharedPtr session);

    private native int getState0(CppSharedPtr session);

    private native String getFailureMessage0(CppSharedPtr session);

    private native CppSharedPtr addListener0(CppSharedPtr session, PathSessionListener listener);

    private native void removeListener0(CppSharedPtr session, CppSharedPtr listener);
}
