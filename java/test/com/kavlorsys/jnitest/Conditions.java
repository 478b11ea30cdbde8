package com.kavlorsys.jnitest;

import java.util.function.BooleanSupplier;
import java.util.function.IntSupplier;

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

    /**
     * Collects garbage until nothing is left, for as long as the count left keeps falling: many objects
     * released one by one by the cleaner take longer on a slow machine, but each must go within the bound.
     */
    static boolean collectWhileFalling(IntSupplier left) throws InterruptedException {
        long deadline = System.currentTimeMillis() + BOUND_MILLIS;
        int last = left.getAsInt();
        while (last > 0) {
            if (System.currentTimeMillis() >= deadline) return false;
            System.gc();
            Thread.sleep(5);
            int now = left.getAsInt();
            if (now < last) deadline = System.currentTimeMillis() + BOUND_MILLIS;
            last = now;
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
