package com.kavlorsys.core.management.models;

/** The backend environments; the library reads each constant's ordinal. */
public enum KavlorEnvironment {
    INTERNAL,
    DEVELOPMENT,
    QA,
    PRE_PRODUCTION,
    PRODUCTION
}
