// What the core object's tests share: a files directory of their own, the state changes the core
// object reports, and the wiring steps it takes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/kavlor.h"
#include "core/kavlor_params.h"
#include "temp_dir.h"

namespace KVR::test {

// Records the wiring steps of the core objects made while it lives.
class WiringTrace {
 public:
  WiringTrace() {
    __Kavlor::setWiringObserver([this](const std::string& step) {
      std::lock_guard<std::mutex> lock(_mutex);
      _steps.push_back(step);
    });
  }
  ~WiringTrace() { __Kavlor::setWiringObserver(nullptr); }
  WiringTrace(const WiringTrace&) = delete;
  WiringTrace& operator=(const WiringTrace&) = delete;

  std::vector<std::string> steps() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _steps;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _steps.clear();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _steps;
};

// The states handed to the state callback, in order; shared by every copy of the callback.
class StateRecorder {
 public:
  __KavlorParams::StateCallback callback() {
    auto states = _states;
    auto mutex = _mutex;
    return [states, mutex](__KavlorState state) {
      std::lock_guard<std::mutex> lock(*mutex);
      states->push_back(static_cast<int>(state));
    };
  }
  std::vector<int> states() const {
    std::lock_guard<std::mutex> lock(*_mutex);
    return *_states;
  }

 private:
  std::shared_ptr<std::vector<int>> _states = std::make_shared<std::vector<int>>();
  std::shared_ptr<std::mutex> _mutex = std::make_shared<std::mutex>();
};

// Parameters with a files directory, a backend and a client, reporting to the recorder.
inline __KavlorParams completeParams(const TempDir& files, StateRecorder& recorder) {
  __KavlorParams params;
  params._internalFilesPath = files.path() + "/files";
  params._baseUrl = "http://127.0.0.1:9";
  params._clientInternalIdentifier = "client-1";
  params._environment = __KavlorEnvironment::Development;
  params._stateCallback = recorder.callback();
  return params;
}

inline std::shared_ptr<__Kavlor> makeCore(const std::string& version = "3.12.0") {
  __KavlorParams defaults;
  return std::make_shared<__Kavlor>(version, defaults._networkCoordinatorFactory);
}

}  // namespace KVR::test
