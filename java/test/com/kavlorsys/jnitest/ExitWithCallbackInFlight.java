package com.kavlorsys.jnitest;

import com.kavlorsys.core.management.AppStateManagerImpl;
import com.kavlorsys.core.management.AppStateManagerListener;
import com.kavlorsys.core.management.Kavlor;
import com.kavlorsys.core.management.models.KavlorParams;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Exits the virtual machine while one listener callback runs inside it, on the library's global
 * queue, and a second one waits behind it: the process must end, not hang. Runs without JUnit, since
 * the exit ends the program. Prints "exiting" right before it exits with 0.
 */
public final class ExitWithCallbackInFlight {
    private ExitWithCallbackInFlight() {}

    public static void main(String[] args) throws Exception {
        NativeProbe.load();
        Kavlor kavlor = new Kavlor();
        CppSharedPtr core = kavlor.createCppKavlorObject0(new KavlorParams());
        AppStateManagerImpl manager = new AppStateManagerImpl(kavlor.getAppStateCppManager0(core));
        CountDownLatch entered = new CountDownLatch(1);
        AppStateManagerListener blocking = (appState, performanceMode) -> {
            entered.countDown();
            try {
                new CountDownLatch(1).await();
            } catch (InterruptedException ignored) {
                Thread.currentThread().interrupt();
            }
        };
        CppSharedPtr registration = manager.addListener(blocking);
        manager.onAppStateChanged(2);
        manager.onAppStateChanged(3);
        if (!entered.await(20, TimeUnit.SECONDS)) {
            System.out.println("the callback never ran");
            System.exit(1);
        }
        System.out.println("exiting with " + registration + " in flight");
        System.exit(0);
    }
}
