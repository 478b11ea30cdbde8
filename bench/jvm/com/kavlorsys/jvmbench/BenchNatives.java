package com.kavlorsys.jvmbench;

import com.kavlorsys.core.positioning.internal.RawBeaconData;
import com.kavlorsys.core.util.CppSharedPtr;

/** The baselines of the JVM benchmark; see jvm_bench_natives.cpp. */
final class BenchNatives {
    private BenchNatives() {}

    static native CppSharedPtr newDecodingSupplier0();

    static native void emptyFeed0(CppSharedPtr supplier, RawBeaconData beacon);

    static native int extractOnly0(CppSharedPtr supplier, RawBeaconData beacon);
}
