package com.kavlorsys.jnitest;

import java.util.function.BooleanSupplier;

/** Waiting for what the garbage collector and the cleaner thread do in their own time. */
final class Conditions {
    private static final long BOUND_MILLIS = 20_000;

    private Conditions() {}

    /** Collects garbage until the condition holds, for a generous bound; returns the last answer. */
    static boolean collectUntil(BooleanSupplier condition) throws InterruptedException {
        long deadline = System.currentTimeMillis() + BOUND_MILLIS;
        while (!condition.getAsBoolean()) {
            if (System.currentTimeMillis() >= deadline) {
                return condition.getAsBoolean();
            }
            System.gc();
            Thread.sleep(5);
        }
        return true;
    }

    /** Polls the condition until it holds or the bound (seconds) has passed. */
    static boolean waitUntil(BooleanSupplier condition, double boundSeconds) throws InterruptedException {
        long deadline = System.currentTimeMillis() + (long) (boundSeconds * 1000);
        while (!condition.getAsBoolean()) {
            if (System.currentTimeMillis() >= deadline) return condition.getAsBoolean();
            Thread.sleep(20);
        }
        return true;
    }
}
