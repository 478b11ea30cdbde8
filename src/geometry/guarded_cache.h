// __KVRGuardedCache<T>: a derived value that a geometry fills inside its const operations (an
// enclosing circle, enlarged rings), guarded by a mutex of its own so one geometry may be queried from
// several threads. Copying copies the value (under the source's lock) and makes a new mutex, so the
// geometries that hold one keep their implicit copy and assignment. The value is never part of the
// geometry's value: not serialized, not written, not compared.
#pragma once

#include <mutex>
#include <utility>

template <class T>
class __KVRGuardedCache {
 public:
  __KVRGuardedCache() = default;
  explicit __KVRGuardedCache(T value) : _value(std::move(value)) {}
  __KVRGuardedCache(const __KVRGuardedCache& other) : _value(other.copy()) {}
  __KVRGuardedCache& operator=(const __KVRGuardedCache& other) {
    if (this != &other) {
      T value = other.copy();
      std::lock_guard<std::mutex> lock(_mutex);
      _value = std::move(value);
    }
    return *this;
  }

  // Runs action(value) under the lock and returns its result; the action may change the value. It must
  // not call back into this cache.
  template <class Action>
  auto with(Action&& action) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return action(_value);
  }

  T copy() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _value;
  }

 private:
  mutable std::mutex _mutex;
  mutable T _value{};
};
