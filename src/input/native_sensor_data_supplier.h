// __KVRNativeSensorDataSupplier: the platform side of sensor input, provided by the Java layer: it
// switches the device's motion and altitude sensors on and off. Held weakly by the sensor data
// supplier.
#pragma once

class __KVRNativeSensorDataSupplier {
 public:
  virtual ~__KVRNativeSensorDataSupplier() = default;

  virtual void start() = 0;
  virtual void stop() = 0;
  // The Java supplier's answer; the core does not ask it.
  virtual bool isSimulating() = 0;
};
