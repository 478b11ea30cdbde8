// __KVRBeaconCodecManagerListener: told when the beacon codec manager's list changed; the listener
// fetches the new list with getCodecs().
#pragma once

class __KVRBeaconCodecManagerListener {
 public:
  virtual ~__KVRBeaconCodecManagerListener() = default;

  virtual void onBeaconCodecManagerUpdatedCodecs() {}
};
