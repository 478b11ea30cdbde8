package com.kavlorsys.unit.appstate;

import com.kavlorsys.core.management.AppStateManagerListener;
import com.kavlorsys.core.util.CppSharedPtr;

/** Drives the library's wrapper of a Java app-state listener without any manager. */
public class AppStateManagerListenerWrapperTest {
    /** A new wrapper of the listener, registered nowhere. */
    public native CppSharedPtr getTestAppStateManagerListenerWrapper0(AppStateManagerListener listener);

    /** Calls the wrapper, and so the listener, on this thread before returning. */
    public native void triggerAppStateChange0(CppSharedPtr wrapper, int appState, int performanceMode);
}
