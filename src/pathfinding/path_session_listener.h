// What a navigation session tells its listeners (the path manager, the AR controller, analytics and
// the Java wrapper): each new path, each new live direction and each change of state. Each call
// arrives on the queue the listener registered with, or on the global queue when it gave none.
#pragma once

#include <memory>

#include "pathfinding/live_direction.h"
#include "pathfinding_model/path_session_state.h"

class __KVRPath;
class __KVRPathSession;

class __KVRPathSessionListener {
 public:
  virtual ~__KVRPathSessionListener() = default;

  virtual void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession> session, std::shared_ptr<__KVRPath> path) {
  }
  virtual void onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession> session,
                                                    const __KVRLiveDirection& direction) {}
  virtual void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session, __KVRPathSessionState state) = 0;
};
