/*
 * Forwards motion and altitude samples to listeners and passes start and stop on to the platform
 * sensors, if that side is still alive. The weak platform pointer is the one piece of state here,
 * read through platformSide under its own mutex.
 */
#include "input/sensor_data_supplier.h"

#include <functional>
#include <utility>

#include "foundation/log.h"

void __KVRSensorDataSupplier::start() {
  if (std::shared_ptr<__KVRNativeSensorDataSupplier> native = platformSide()) native->start();
  KVR_LOG_VERBOSE("SensorDataSupplier initialized");
}

void __KVRSensorDataSupplier::stop() {
  if (std::shared_ptr<__KVRNativeSensorDataSupplier> native = platformSide()) native->stop();
  KVR_LOG_VERBOSE("SensorDataSupplier stopped");
}

void __KVRSensorDataSupplier::setNativeSensorDataSupplier(std::weak_ptr<__KVRNativeSensorDataSupplier> supplier) {
  std::lock_guard<std::mutex> lock(_nativeSupplierMutex);
  // The previous platform side is not stopped here; later start and stop calls reach the new one.
  _nativeSupplier = std::move(supplier);
}

std::shared_ptr<__KVRNativeSensorDataSupplier> __KVRSensorDataSupplier::platformSide() {
  std::lock_guard<std::mutex> lock(_nativeSupplierMutex);
  // The shared_ptr keeps the platform side alive while it is called outside the lock.
  return _nativeSupplier.lock();
}

void __KVRSensorDataSupplier::advertiseInertialData(const __KVRInertialData& data) {
  // The sample is copied into the callback, which may run after the caller's reference has ended.
  advertiseToAllListeners(std::function<void(std::shared_ptr<__KVRSensorDataListener>)>(
      [data](const std::shared_ptr<__KVRSensorDataListener>& listener) {
        listener->onSensorDataSupplierReceivedInertialData(data);
      }));
}

void __KVRSensorDataSupplier::advertiseBarometerData(const __KVRBarometerData& data) {
  advertiseToAllListeners(std::function<void(std::shared_ptr<__KVRSensorDataListener>)>(
      [data](const std::shared_ptr<__KVRSensorDataListener>& listener) {
        listener->onSensorDataSupplierReceivedBarometerData(data);
      }));
}
