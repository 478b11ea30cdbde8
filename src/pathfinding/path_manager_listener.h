// What the path manager tells its listeners (the AR controller, analytics, the Java wrapper): that a
// navigation session has been started. The call arrives on the queue the listener registered with,
// or on the global queue when it gave none.
#pragma once

#include <memory>

class __KVRPathSession;

class __KVRPathManagerListener {
 public:
  virtual ~__KVRPathManagerListener() = default;

  virtual void onPathManagerStartedPathSession(std::shared_ptr<__KVRPathSession> session) = 0;
};
