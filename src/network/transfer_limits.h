// __KVRTransferLimits: what one transfer may cost before it ends as a failure: the size of the body
// it receives, and the least average speed it keeps over a window. A plain value; the network
// coordinator holds the limits it accepted and hands a copy to each transfer.
#pragma once

#include <cstddef>

struct __KVRTransferLimits {
  // A response body larger than this, once decoded, ends its transfer. Well above the largest content
  // document.
  size_t _maxBodyBytes = 64 * 1024 * 1024;
  // A transfer whose body arrives slower than the floor, averaged over the window, ends as a retryable
  // failure, so a server that trickles just above the stall rule cannot hold a slot for days. 23 KiB
  // in three minutes is far below the worst mobile link that still carries a download; a floor of 0
  // turns the rule off.
  double _slowWindowSeconds = 180.0;
  double _slowFloorBytesPerSecond = 128.0;

  // A window that is finite, at least a millisecond and at most a day; a floor that is finite and not
  // negative.
  bool isUsable() const;
  // These limits, with the default window and floor in place of unusable ones.
  __KVRTransferLimits withUsablePace() const;
};
