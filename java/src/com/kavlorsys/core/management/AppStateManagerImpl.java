package com.kavlorsys.core.management;

import com.kavlorsys.core.util.CppSharedPtr;

/**
 * The Java face of the library's app-state manager: forwards the app's lifecycle, charging and
 * battery reports and registers listeners. Keep the handle that {@link #addListener} returns for as
 * long as the listener should be called: the library holds the listener only through it.
 */
public class AppStateManagerImpl {
    private final CppSharedPtr nativeRef;

    public AppStateManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    public CppSharedPtr addListener(AppStateManagerListener listener) {
        return addListener0(nativeRef, listener);
    }

    public void removeListener(CppSharedPtr listenerHandle) {
        removeListener0(nativeRef, listenerHandle);
    }

    public void onAppStateChanged(int nativeAppState) {
        onAppStateChanged0(nativeRef, nativeAppState);
    }

    public void onBatteryLevelChanged(float level) {
        onBatteryLevelChanged0(nativeRef, level);
    }

    public void onChargingStatusChanged(int chargingState) {
        onChargingStatusChanged0(nativeRef, chargingState);
    }

    public int getAppState() {
        return getAppState0(nativeRef);
    }

    public float getBatteryLevel() {
        return getBatteryLevel0(nativeRef);
    }

    public int getChargingState() {
        return getChargingState0(nativeRef);
    }

    private native CppSharedPtr addListener0(CppSharedPtr manager, AppStateManagerListener listener);

    private native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);

    private native void onAppStateChanged0(CppSharedPtr manager, int nativeAppState);

    private native void onBatteryLevelChanged0(CppSharedPtr manager, float level);

    private native void onChargingStatusChanged0(CppSharedPtr manager, int chargingState);

    private native int getAppState0(CppSharedPtr manager);

    private native float getBatteryLevel0(CppSharedPtr manager);

    private native int getChargingState0(CppSharedPtr manager);
}
