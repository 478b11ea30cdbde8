// __KVRSensorDataSupplier: the entry of motion and altitude samples from the Java layer and the core's
// handle on the platform sensors, which it switches on while it has listeners. It keeps no samples
// and checks nothing; the advertise operations run on the Java caller's thread and take only the
// registry's lock. Must be owned by a std::shared_ptr (the registry starts and stops it through one).
#pragma once

#include <memory>
#include <mutex>

#include "foundation/auto_start_stop_advertiser.h"
#include "input/native_sensor_data_supplier.h"
#include "input/sensor_data_listener.h"

class __KVRSensorDataSupplier : public __KVRAutoStartStopAdvertiser<__KVRSensorDataListener> {
 public:
  __KVRSensorDataSupplier() = default;
  ~__KVRSensorDataSupplier() override = default;

  // Switch the platform side, when it is alive; on the global queue.
  void start() override;
  void stop() override;

  // Replaces the platform side; it starts with the next first listener, not now.
  virtual void setNativeSensorDataSupplier(std::weak_ptr<__KVRNativeSensorDataSupplier> supplier);
  // False on this platform, whatever the platform side says.
  virtual bool platformQuery() { return false; }

  void advertiseInertialData(const __KVRInertialData& data);
  void advertiseBarometerData(const __KVRBarometerData& data);

 private:
  std::shared_ptr<__KVRNativeSensorDataSupplier> platformSide();

  std::weak_ptr<__KVRNativeSensorDataSupplier> _nativeSupplier;
  std::mutex _nativeSupplierMutex;  // over the weak pointer only
};
