package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * start() on one thread and stop() on another, one called a little after the other: the one called last
 * wins. A stop called once the start has been reported leaves the core object Off, nothing reported after
 * its Off; a start called while a stop of the running core object is under way leaves it Running.
 */
public class StartStopRaceTest {
  private static final int OFF = 0;
  private static final int CONFIGURING = 1;
  private static final int RUNNING = 4;
  private static final int ROUNDS = 10;

  /**
   * Which call comes last, and how long after the other it is made, in microseconds. Only a stop can
   * be known here to come last (after the start's Configuring was heard): Java cannot see when the
   * stop's native call has taken the core, so a start a few hundred microseconds after it may still
   * come first under a slow build. The start that comes last is the C++ table's, which watches the
   * core's own stopping flag.
   */
  private static final Object[][] CASES = {
      {"stop at the start's Configuring", true, 0},
      {"stop 200 us after Configuring", true, 200},
      {"stop 1 ms after Configuring", true, 1000},
  };

  @BeforeClass
  public static void loadLibrary() {
    NativeProbe.load();
  }

  @Test
  public void ofAStartAndAStopOnTwoThreadsTheOneCalledLastWins() throws Exception {
    try (RegistrationBackend backend = new RegistrationBackend("accept")) {
      RecordingKavlor kavlor = new RecordingKavlor();
      CppSharedPtr core = kavlor.createCppKavlorObject0(RegistrationTest.params(backend));
      StringBuilder lost = new StringBuilder();
      int lostCount = 0;
      for (Object[] c : CASES) {
        String label = (String) c[0];
        boolean stopLast = (Boolean) c[1];
        int laterBy = (Integer) c[2];
        for (int round = 0; round < ROUNDS; ++round) {
          if (!stopLast) {
            kavlor.startCppKavlor0(core);
            assertTrue(Conditions.collectUntil(() -> kavlor.getState() == RUNNING));
          }
          int before = kavlor.states().size();
          AtomicInteger atStopReturn = new AtomicInteger();
          AtomicBoolean stopCalled = new AtomicBoolean();
          Thread starter = new Thread(() -> {
            if (!stopLast) {
              waitFor(stopCalled::get);
              spin(laterBy);
            }
            kavlor.startCppKavlor0(core);
          });
          Thread stopper = new Thread(() -> {
            if (stopLast) {
              waitFor(() -> {
                List<Integer> now = kavlor.states();
                return now.subList(before, now.size()).contains(CONFIGURING);
              });
              spin(laterBy);
            }
            stopCalled.set(true);
            kavlor.stopCppKavlor0(core);
            atStopReturn.set(kavlor.states().size());
          });
          starter.start();
          stopper.start();
          starter.join();
          stopper.join();
          // A registration still under way ends within the bound, in Off or in Running.
          assertTrue(Conditions.collectUntil(() -> kavlor.getState() == OFF || kavlor.getState() == RUNNING));
          List<Integer> states = kavlor.states();
          boolean won =
              stopLast ? kavlor.getState() == OFF && states.size() == atStopReturn.get() : kavlor.getState() == RUNNING;
          if (!won) {
            ++lostCount;
            lost.append('\n').append(label).append(": ").append(states.subList(before, states.size()));
          }
          kavlor.stopCppKavlor0(core);
        }
      }
      assertEquals("of " + CASES.length * ROUNDS + " rounds" + lost, 0, lostCount);
    }
  }

  private static void waitFor(java.util.function.BooleanSupplier condition) {
    long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
    while (!condition.getAsBoolean() && System.nanoTime() < deadline) {
      Thread.onSpinWait();
    }
  }

  private static void spin(int microseconds) {
    long until = System.nanoTime() + TimeUnit.MICROSECONDS.toNanos(microseconds);
    while (System.nanoTime() < until) {
      Thread.onSpinWait();
    }
  }
}
