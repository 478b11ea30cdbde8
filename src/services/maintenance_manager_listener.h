// The listeners of the maintenance manager: it advertises nothing.
#pragma once

class __KVRMaintenanceManagerListener {
 public:
  virtual ~__KVRMaintenanceManagerListener() = default;
};
