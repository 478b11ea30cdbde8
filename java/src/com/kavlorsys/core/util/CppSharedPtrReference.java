package com.kavlorsys.core.util;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Watches one handle: when the handle has become unreachable, the garbage collector queues this
 * reference and the cleaner thread releases the handle's native holder, exactly once.
 */
final class CppSharedPtrReference extends PhantomReference<CppSharedPtr> {
    private static final ReferenceQueue<CppSharedPtr> QUEUE = new ReferenceQueue<>();
    // A phantom reference is only queued while it is itself reachable.
    private static final Set<CppSharedPtrReference> WATCHED = ConcurrentHashMap.newKeySet();

    static {
        new Cleaner().start();
    }

    private final long pointer;

    private CppSharedPtrReference(CppSharedPtr handle, long pointer) {
        super(handle, QUEUE);
        this.pointer = pointer;
    }

    static void track(CppSharedPtr handle, long pointer) {
        if (pointer != 0) {
            WATCHED.add(new CppSharedPtrReference(handle, pointer));
        }
    }

    /** The daemon thread that releases the native holders of dropped handles. */
    static final class Cleaner extends Thread {
        Cleaner() {
            super("CppSharedPtrCleaner");
            setDaemon(true);
        }

        @Override
        public void run() {
            while (true) {
                try {
                    CppSharedPtrReference reference = (CppSharedPtrReference) QUEUE.remove();
                    WATCHED.remove(reference);
                    deleteCppPtr0(reference.pointer);
                } catch (InterruptedException ignored) {
                    // Keeps cleaning: holders must not outlive their handles for long.
                }
            }
        }

        private static native void deleteCppPtr0(long pointer);
    }
}
