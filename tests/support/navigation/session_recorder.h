// What a path session advertises, each with the walk time it came at (the library's clock less the
// walk's start).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "foundation/time.h"
#include "pathfinding/live_direction.h"
#include "pathfinding/path_session_listener.h"
#include "pathfinding_model/path_session_state.h"

class __KVRPath;
class __KVRPathSession;

namespace KVR::test {

struct NavigationEvent {
  enum class Kind { State, Path, Live };
  double time;  // s from the start of the walk
  Kind kind;
  __KVRPathSessionState state;
  std::shared_ptr<__KVRPath> path;
  __KVRLiveDirection live;
};

class SessionRecorder : public __KVRPathSessionListener {
 public:
  explicit SessionRecorder(__KVRTime::TimePoint walkStart) : _walkStart(walkStart) {}
  void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession>, std::shared_ptr<__KVRPath> path) override;
  void onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession>,
                                            const __KVRLiveDirection& direction) override;
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession>, __KVRPathSessionState state) override;
  std::vector<NavigationEvent> events();

 private:
  double now() const;
  void add(NavigationEvent event);

  const __KVRTime::TimePoint _walkStart;
  std::mutex _mutex;
  std::vector<NavigationEvent> _events;
};

// Whether the session has ended for good.
bool isFinal(__KVRPathSessionState state);

}  // namespace KVR::test
