package com.kavlorsys.core.management;

/** Told by the library, on a library thread, when the app state or the performance mode changed. */
public interface AppStateManagerListener {
    /** appState: 2 foreground, 3 background; performanceMode: 0 unknown, 1 high performance, 2 battery saving. */
    void onAppStateManagerChangeState(int appState, int performanceMode);
}
