package com.kavlorsys.core.locationsharing;

/** The token of a started sharing session. */
public interface LocationSharingSessionCallback {
    void onSessionSharedResult(String token, boolean hasToken);
}
