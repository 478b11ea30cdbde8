package com.kavlorsys.core.sensor;

import com.kavlorsys.core.util.CppSharedPtr;

/**
 * The Java face of the library's sensor data supplier: motion and altitude samples go in here, and the
 * platform sensor supplier that the library switches is handed over here. Keep the handle that
 * {@link #setPlatformSupplier} returns for as long as the platform supplier should be used.
 */
public class SensorDataSupplierImpl {
    private final CppSharedPtr nativeRef;

    public SensorDataSupplierImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }

    /** Each array may be null when the device lacks the sensor; the orientation is x, y, z, w. */
    public void onInertialSensorDataUpdated(float[] first, float[] second, float[] third, float[] orientation,
            double timestampSeconds) {
        onInertialSensorDataUpdated0(nativeRef, first, second, third, orientation, timestampSeconds);
    }

    public void onAltitudeDataUpdated(float altitude, float secondValue, double timestampSeconds) {
        onAltitudeDataUpdated0(nativeRef, altitude, secondValue, timestampSeconds);
    }

    public CppSharedPtr setPlatformSupplier(Object platformSupplier) {
        return createAndSetNativeSensorDataSupplier0(nativeRef, platformSupplier);
    }

    public native void onInertialSensorDataUpdated0(CppSharedPtr supplier, float[] first, float[] second,
            float[] third, float[] orientation, double timestamp);

    public native void onAltitudeDataUpdated0(CppSharedPtr supplier, float altitude, float secondValue,
            double timestamp);

    public native CppSharedPtr createAndSetNativeSensorDataSupplier0(CppSharedPtr supplier, Object platformSupplier);
}
