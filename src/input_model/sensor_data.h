// The motion and altitude samples of the platform: __KVRSensorData (platform code and time), the motion
// sample __KVRInertialData and the altitude sample __KVRBarometerData. Plain values, polymorphic for
// destruction only; the Java bridge builds them and the sensor data supplier passes them on.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/number_conversion.h"
#include "foundation/quaternion.h"
#include "foundation/time.h"
#include "foundation/vector3d.h"

class __KVRSensorData {
 public:
  virtual ~__KVRSensorData() = default;

  __KVRTime::TimePoint getTimestamp() const { return _timestamp; }

  // Which platform produced the sample; the Java bridge sets 1. The inertial navigator takes a sample's
  // quaternion only when this is 0.
  int32_t _source = 1;
  __KVRTime::TimePoint _timestamp{};

 protected:
  __KVRSensorData() = default;
  __KVRSensorData(int32_t source, __KVRTime::TimePoint timestamp) : _source(source), _timestamp(timestamp) {}
  __KVRSensorData(const __KVRSensorData&) = default;
  __KVRSensorData& operator=(const __KVRSensorData&) = default;
};

// One motion sample; a reading is null when the device lacks the sensor or the platform passed none.
class __KVRInertialData : public __KVRSensorData {
 public:
  __KVRInertialData() = default;
  __KVRInertialData(int32_t source, __KVRTime::TimePoint timestamp, std::shared_ptr<__KVRVector3D> acceleration,
                    std::shared_ptr<__KVRVector3D> magneticField, std::shared_ptr<__KVRVector3D> rotationRate,
                    std::shared_ptr<__KVRQuaternion> deviceOrientation)
      : __KVRSensorData(source, timestamp),
        _acceleration(std::move(acceleration)),
        _magneticField(std::move(magneticField)),
        _rotationRate(std::move(rotationRate)),
        _deviceOrientation(std::move(deviceOrientation)) {}

  std::shared_ptr<__KVRVector3D> _acceleration;   // first platform vector: accelerometer
  std::shared_ptr<__KVRVector3D> _magneticField;  // second: magnetometer (the compass heading reads it)
  std::shared_ptr<__KVRVector3D> _rotationRate;   // third: the orientation sensor vector
  std::shared_ptr<__KVRQuaternion> _deviceOrientation;
};

// One altitude sample.
class __KVRBarometerData : public __KVRSensorData {
 public:
  __KVRBarometerData() = default;
  __KVRBarometerData(int32_t source, __KVRTime::TimePoint timestamp, double altitude, double secondValue)
      : __KVRSensorData(source, timestamp), _altitude(altitude), _secondValue(secondValue) {}

  double _altitude = KVR::kUnsetInteger;     // metres; the value positioning and fusion read
  double _secondValue = KVR::kUnsetInteger;  // the platform's second value, carried along
};
