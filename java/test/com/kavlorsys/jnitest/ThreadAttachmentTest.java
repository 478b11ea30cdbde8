package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertSame;

import java.util.concurrent.atomic.AtomicReference;
import org.junit.BeforeClass;
import org.junit.Test;

public class ThreadAttachmentTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void libraryThreadIsAttachedForEachCallAndDetachedAfter() {
        AtomicReference<Thread> firstCaller = new AtomicReference<>();
        int flags = NativeProbe.callOnGlobalQueue0(() -> firstCaller.set(Thread.currentThread()));
        assertEquals(NativeProbe.ATTACHED_FOR_THE_CALL | NativeProbe.CALLBACK_RAN | NativeProbe.DETACHED_AFTER, flags);
        assertNotSame(Thread.currentThread(), firstCaller.get());
        assertFalse("a detached thread has ended for Java", firstCaller.get().isAlive());

        AtomicReference<Thread> secondCaller = new AtomicReference<>();
        flags = NativeProbe.callOnGlobalQueue0(() -> secondCaller.set(Thread.currentThread()));
        assertEquals(NativeProbe.ATTACHED_FOR_THE_CALL | NativeProbe.CALLBACK_RAN | NativeProbe.DETACHED_AFTER, flags);
        assertNotSame("the next call attaches anew", firstCaller.get(), secondCaller.get());
    }

    @Test
    public void javaThreadIsNeitherAttachedNorDetached() {
        AtomicReference<Thread> caller = new AtomicReference<>();
        int flags = NativeProbe.callOnThisThread0(() -> caller.set(Thread.currentThread()));
        assertEquals(NativeProbe.CALLBACK_RAN, flags);
        assertSame(Thread.currentThread(), caller.get());
    }

    @Test
    public void exceptionInTheCallbackIsClearedBeforeTheThreadIsDetached() {
        int flags = NativeProbe.callOnGlobalQueue0(() -> {
            throw new IllegalStateException("thrown by a test callback on purpose");
        });
        assertEquals(NativeProbe.ATTACHED_FOR_THE_CALL | NativeProbe.DETACHED_AFTER, flags);
    }
}
