package com.kavlorsys.core.management;

/** Told on a library thread when the runtime configuration changed. */
public interface ConfigurationManagerListener {
    void onConfigurationUpdate();
}
