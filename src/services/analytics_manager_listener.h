// The listeners of the analytics manager: it keeps a registry through its base but tells them nothing.
#pragma once

class __KVRAnalyticsManagerListener {
 public:
  virtual ~__KVRAnalyticsManagerListener() = default;
};
