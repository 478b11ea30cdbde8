// __KVRSensorDataListener: what the sensor data supplier advertises: motion and altitude samples. The
// compass callback belongs to the interface but the supplier never sends it. Empty defaults; calls
// arrive on the queue the listener registered with (the global queue when it gave none).
#pragma once

#include "input_model/sensor_data.h"

class __KVRSensorDataListener {
 public:
  virtual ~__KVRSensorDataListener() = default;

  virtual void onSensorDataSupplierReceivedInertialData(const __KVRInertialData& data) {}
  virtual void onSensorDataSupplierReceivedBarometerData(const __KVRBarometerData& data) {}
  virtual void onSensorDataSupplierReceivedCompassOrientation(double orientation) {}
};
