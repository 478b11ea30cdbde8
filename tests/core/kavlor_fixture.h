// What the core object's tests share: a files directory of their own, the state changes the core
// object reports, and the wiring steps it takes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/kavlor.h"
#include "core/kavlor_params.h"
#include "recording_listener.h"
#include "temp_dir.h"

namespace KVR::test {

// Records the wiring steps of the core objects made while it lives.
class WiringTrace : public RecordingListener<std::string> {
 public:
  WiringTrace() {
    __Kavlor::setWiringObserver([this](const std::string& step) { record(step); });
  }
  ~WiringTrace() { __Kavlor::setWiringObserver(nullptr); }
  WiringTrace(const WiringTrace&) = delete;
  WiringTrace& operator=(const WiringTrace&) = delete;

  std::vector<std::string> steps() const { return events(); }
};

// The states handed to the state callback, in order; shared by every copy of the callback.
class StateRecorder {
 public:
  __KavlorParams::StateCallback callback() {
    return [states = _states](__KavlorState state) { states->record(static_cast<int>(state)); };
  }
  std::vector<int> states() const { return _states->events(); }

 private:
  std::shared_ptr<RecordingListener<int>> _states = std::make_shared<RecordingListener<int>>();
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
