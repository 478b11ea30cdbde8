package com.kavlorsys.jnitest;

import com.kavlorsys.core.util.CppSharedPtr;

/** Test-only natives that make path model objects in the library; see path_probe_natives.cpp. */
final class PathProbe {
    private PathProbe() {}

    /** Location on level 0 → elevator portal → feature or location on level 2: 30 m, 89 s, two directions. */
    static native CppSharedPtr samplePath0(boolean toFeature);

    /** From the elevator's path node to an AR path node at x = 3 m of the AR frame. */
    static native CppSharedPtr nodeEndedPath0();

    static native CppSharedPtr graphNode0(String geoJson);
}
