package com.kavlorsys.core.management.models;

/** The kinds of site content; the library picks the constant by name. */
public enum DataType {
    Poi,
    Beacons,
    Obstacles,
    Configuration,
    Zone,
    Graph,
    Versions,
    Geofence,
    Codec,
    Sites,
    FeatureType,
    Unknown
}
