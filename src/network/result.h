// __KVRResult<T>: the outcome of an operation that can fail with a reason: whether it succeeded, the
// reason when it did not, and the value when it did. The device registration hands one from the
// request builder to the user manager and on to the core object. A plain value.
#pragma once

#include <string>
#include <utility>

template <class T>
struct __KVRResult {
  // A failure without a reason and without a value: what an operation gives that never ran.
  __KVRResult() = default;
  __KVRResult(bool success, std::string error, T value)
      : _success(success), _error(std::move(error)), _value(std::move(value)) {}

  static __KVRResult succeeded(T value) { return __KVRResult(true, std::string(), std::move(value)); }
  static __KVRResult failed(std::string error) { return __KVRResult(false, std::move(error), T()); }

  bool _success = false;
  std::string _error;
  T _value{};
};
