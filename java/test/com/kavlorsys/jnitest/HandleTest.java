package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.BeforeClass;
import org.junit.Test;

public class HandleTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void twoHandlesShareTheObjectUntilTheCleanerReleasesBoth() throws Exception {
        // Held in slots, not locals, so that clearing a slot really drops the handle.
        CppSharedPtr[] handles = new CppSharedPtr[2];
        handles[0] = NativeProbe.lendCounted0(41);
        handles[1] = NativeProbe.lendAgain0(handles[0]);
        assertEquals(1, NativeProbe.liveCounted0());
        assertEquals(2, NativeProbe.ownersOf0(handles[1]));
        readFromTwoThreads(handles[0], handles[1], 41);

        handles[0] = null;
        assertTrue("the first handle's holder is released",
                Conditions.collectUntil(() -> NativeProbe.ownersOf0(handles[1]) == 1));
        assertEquals(41, NativeProbe.readCounted0(handles[1]));
        assertEquals(1, NativeProbe.liveCounted0());

        handles[1] = null;
        assertTrue("the object goes with its last handle", Conditions.collectUntil(() -> NativeProbe.liveCounted0() == 0));
    }

    @Test
    public void manyDroppedHandlesLeaveNothingBehind() throws Exception {
        for (int i = 0; i < 2000; i++) {
            NativeProbe.lendAgain0(NativeProbe.lendCounted0(i));
        }
        assertTrue(Conditions.collectUntil(() -> NativeProbe.liveCounted0() == 0));
    }

    @Test
    public void handleIsReadOnlyAsTheTypeItWasMadeFor() {
        CppSharedPtr unrelated = NativeProbe.lendUnrelated0();
        assertNotNull(unrelated);
        assertEquals(-1, NativeProbe.readCounted0(unrelated));
        assertEquals(-1, NativeProbe.readCounted0(null));
        assertNull("nothing to lend gives no handle", NativeProbe.lendAgain0(null));
    }

    private static void readFromTwoThreads(CppSharedPtr first, CppSharedPtr second, int expected)
            throws InterruptedException {
        AtomicInteger wrongReads = new AtomicInteger();
        Thread[] readers = new Thread[2];
        CppSharedPtr[] handles = {first, second};
        for (int r = 0; r < readers.length; r++) {
            CppSharedPtr handle = handles[r];
            readers[r] = new Thread(() -> {
                for (int i = 0; i < 5000; i++) {
                    if (NativeProbe.readCounted0(handle) != expected) {
                        wrongReads.incrementAndGet();
                    }
                }
            });
            readers[r].start();
        }
        for (Thread reader : readers) {
            reader.join();
        }
        assertEquals(0, wrongReads.get());
    }
}
