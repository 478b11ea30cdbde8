package com.kavlorsys.core.augmentedreality.model;

/** A camera pose of the AR session: a 4 x 4 matrix, row by row, the translation in the last column. */
public class ARCameraTransform {
    private final double[] values;

    public ARCameraTransform(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
            double m8, double m9, double m10, double m11, double m12, double m13, double m14, double m15) {
        values = new double[] {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    }

    /** The sixteen values, row by row. */
    public double[] getValues() {
        return values.clone();
    }

    public double get(int row, int column) {
        return values[row * 4 + column];
    }

    public double getXPosition() {
        return get(0, 3);
    }

    public double getYPosition() {
        return get(1, 3);
    }

    public double getZPosition() {
        return get(2, 3);
    }

    /** Rotation about the vertical axis, radians. */
    public double getYaw() {
        return Math.atan2(get(0, 2), get(2, 2));
    }

    /** The yaw of the camera's forward axis projected onto the horizontal plane, whatever the pitch. */
    public double getPitchCompensatedYaw() {
        return Math.atan2(-get(0, 2), -get(2, 2));
    }

    public double getPitch() {
        return Math.asin(Math.max(-1.0, Math.min(1.0, -get(1, 2))));
    }

    public double getRoll() {
        return Math.atan2(get(1, 0), get(1, 1));
    }
}
