package com.kavlorsys.core.feature;

/** Told on a library thread when a device feature's state changed. */
public interface FeatureAvailabilityCoordinatorListener {
    void onFeatureAvailabilityCoordinatorFeatureStateChanged(int feature, int state);
}
