package com.kavlorsys.jnitest;

import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.util.CppSharedPtr;

/** Test-only natives around the input suppliers and location records; see input_probe_natives.cpp. */
final class InputProbe {
    private InputProbe() {}

    static native CppSharedPtr newLocationDataSupplier0();

    static native CppSharedPtr newSensorDataSupplier0();

    /** A recorder of what both suppliers advertise; registering it starts them. */
    static native CppSharedPtr record0(CppSharedPtr locationSupplier, CppSharedPtr sensorSupplier);

    static native void stopRecording0(CppSharedPtr locationSupplier, CppSharedPtr sensorSupplier,
            CppSharedPtr recorder);

    /** The kinds recorded since the last call; each record's numbers go into values when it is long enough. */
    static native String[] recordedKinds0(CppSharedPtr recorder, double[][] values);

    /** "major minor uuid rssi source=.. time=<microseconds> key=value;..." of the sighting built. */
    static native String sightingOf0(RawBeaconData beacon);

    static native int platformState0(CppSharedPtr locationSupplier);

    static native boolean registerGeofences0(CppSharedPtr locationSupplier, int count);

    /** 1 or 0 as the sensor wrapper answers, -1 when the handle holds none. */
    static native int wrapperSimulating0(CppSharedPtr sensorWrapper);

    /** A site (kind 0), building (1) or level (2) of that identifier or index. */
    static native CppSharedPtr newSiteObject0(int kind, int id);

    static native CppSharedPtr calculatedLocationAt0(long micros);

    /** Whether the class has the member as the natives look it up: kind 0 method, 1 static method, 2 field. */
    static native boolean hasMember0(String classPath, String name, String signature, int kind);

    /** One event announced through the position manager's advertiser; see input_probe_natives.cpp. */
    static native void advertisePosition0(CppSharedPtr positionManager, int kind, int value);

    static native void stopPositionManagerQueue0(CppSharedPtr positionManager);

    static native int levelIndexOf0(CppSharedPtr level);

    static native CppSharedPtr newARLocation0(double x, double y, double z);
}
