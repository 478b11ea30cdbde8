package com.kavlorsys.core.featuretype;

/** Told on a library thread when new feature types were loaded; both values are 0. */
public interface FeatureTypeCoordinatorListener {
    void onFeatureTypeCoordinatorFeatureTypesChanged(int first, int second);
}
