package com.kavlorsys.jnitest;

import com.kavlorsys.core.augmentedreality.ARControllerImpl;
import com.kavlorsys.core.util.CppSharedPtr;

/**
 * advertiseARCameraTransform0 per call from Java, against a native that takes the same arguments and
 * does nothing, in the same virtual machine, alternating rounds. The controller has its position
 * manager as listener (a task posted per pose) and one Java-free listener registry pass.
 */
public final class ARCameraTransformBench {
    private static final int CALLS = 200_000;
    private static final int ROUNDS = 5;

    public static void main(String[] args) throws Exception {
        NativeProbe.load();
        RecordingKavlor kavlor = new RecordingKavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(KavlorTest.filesParams());
        CppSharedPtr handle = kavlor.getCppARController0(core);
        ARControllerImpl controller = new ARControllerImpl(handle);
        ARProbe empty = new ARProbe();
        double best = Double.MAX_VALUE;
        double bestEmpty = Double.MAX_VALUE;
        for (int round = 0; round < ROUNDS; round++) {
            long start = System.nanoTime();
            for (int i = 0; i < CALLS; i++) {
                controller.advertiseARCameraTransform0(handle, 1, 0, 0, i, 0, 1, 0, 1.5, 0, 0, 1, -2, 0, 0, 0, 1,
                        i * 0.016, 1, 0);
            }
            best = Math.min(best, (System.nanoTime() - start) / (double) CALLS);
            start = System.nanoTime();
            for (int i = 0; i < CALLS; i++) {
                empty.emptyCameraTransform0(handle, 1, 0, 0, i, 0, 1, 0, 1.5, 0, 0, 1, -2, 0, 0, 0, 1, i * 0.016, 1, 0);
            }
            bestEmpty = Math.min(bestEmpty, (System.nanoTime() - start) / (double) CALLS);
        }
        System.out.printf("advertiseARCameraTransform0: %.1f ns/call, empty native: %.1f ns/call, ratio %.1f%n", best,
                bestEmpty, best / bestEmpty);
    }
}
