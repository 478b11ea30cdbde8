package com.kavlorsys.core.positioning.platform;

/**
 * The platform side of sensor input on this machine: the library switches the motion and altitude
 * sensors on and off through it. There are no sensors here; it records the switching, and a test says
 * whether it counts as simulating.
 */
public class PlatformSensorSupplier extends SwitchedPlatformSupplier {
    private boolean simulating;

    public boolean isSimulating() {
        synchronized (lock) {
            return simulating;
        }
    }

    public void setSimulating(boolean value) {
        synchronized (lock) {
            simulating = value;
        }
    }
}
