package com.kavlorsys.core.positioning.platform;

/**
 * The platform side of sensor input on this machine: the library switches the motion and altitude
 * sensors on and off through it. There are no sensors here; it records the calls, and a test says
 * whether it counts as simulating. The library calls it from its own threads.
 */
public class PlatformSensorSupplier {
  private final Object lock = new Object();
  private boolean simulating;
  private int starts;
  private int stops;

  public void start() {
    synchronized (lock) {
      starts++;
    }
  }

  public void stop() {
    synchronized (lock) {
      stops++;
    }
  }

  public boolean isSimulating() {
    synchronized (lock) {
      return simulating;
    }
  }

  public void setSimulating(boolean value) {
    synchronized (lock) {
      simulating = value;
    }
  }

  public int getStartCount() {
    synchronized (lock) {
      return starts;
    }
  }

  public int getStopCount() {
    synchronized (lock) {
      return stops;
    }
  }
}
