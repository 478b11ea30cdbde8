package com.kavlorsys.core.positioning.platform;

/**
 * What the platform suppliers share on this machine: the library switches them on and off, and they
 * count how often. The library calls them from its own threads.
 */
public abstract class SwitchedPlatformSupplier {
    protected final Object lock = new Object();
    private int starts;
    private int stops;

    public void start() {
        synchronized (lock) {
            starts++;
        }
    }

    public void stop() {
        synchronized (lock) {
            stops++;
        }
    }

    public int getStartCount() {
        synchronized (lock) {
            return starts;
        }
    }

    public int getStopCount() {
        synchronized (lock) {
            return stops;
        }
    }
}
