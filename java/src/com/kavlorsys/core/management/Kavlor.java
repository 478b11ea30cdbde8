package com.kavlorsys.core.management;

/**
 * The Java layer's root object, owner of the library's core object. The library reports every state
 * change of its core object through {@link #setState}, from the library's own threads.
 */
public class Kavlor {
    private volatile int state;

    /** 0 Off, 1 Configuring, 3 Registering, 4 Running, -2 FailedRegistration, -3 NoInternet. */
    public void setState(int state) {
        this.state = state;
    }

    public int getState() {
        return state;
    }
}
