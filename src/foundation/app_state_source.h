// The app state as the managers below the core object follow it (positioning, the services): read at
// once, and each change delivered to a follower on the queue it registered with. The core object
// provides it over the app-state manager, which lives above them.
#pragma once

#include <memory>

class __KVRDispatchQueue;

class __KVRAppStateFollower {
 public:
  virtual ~__KVRAppStateFollower() = default;

  // 2 foreground, 3 background; the performance mode as the app-state manager reports it.
  virtual void onAppStateManagerChangeState(int appState, int performanceMode) = 0;
};

class __KVRAppStateSource {
 public:
  virtual ~__KVRAppStateSource() = default;

  virtual int getAppState() = 0;
  virtual void addListener(const std::shared_ptr<__KVRAppStateFollower>& follower,
                           const std::shared_ptr<__KVRDispatchQueue>& queue) = 0;
  virtual void removeListener(const std::shared_ptr<__KVRAppStateFollower>& follower) = 0;
};
