package com.kavlorsys.jvmbench;

import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.util.CppSharedPtr;

/** The baselines of the JVM benchmark; see jvm_bench_natives.cpp. */
final class BenchNatives {
    private BenchNatives() {}

    static native CppSharedPtr newDecodingSupplier0();

    static native void emptyFeed0(CppSharedPtr supplier, RawBeaconData beacon);

    static native int extractOnly0(CppSharedPtr supplier, RawBeaconData beacon);

    /** Announces count calculated locations (kind 0) or fading notices (kind 1) to the manager's listeners. */
    static native void announce0(CppSharedPtr positionManager, int kind, int count);
}
