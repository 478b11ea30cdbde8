// Portal nodes of a site graph for the detector and engine tests: one per point, all on one level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fusion/portal_activity_detector.h"

namespace KVR::test {

inline __KVRPortalActivityDetector::PortalNodes portalNodes(const std::vector<__KVRPoint>& points, int level = 0) {
  __KVRPortalActivityDetector::PortalNodes nodes;
  uint64_t id = 0;
  for (const __KVRPoint& p : points) {
    const __KVRUuid uuid(7, ++id + static_cast<uint64_t>(level) * 1000);
    nodes[uuid] =
        std::make_shared<__KVRInternalPortalNode>(uuid, __KVRInternalPosition(p, level, 1, 1),
                                                  __KVRInternalGraphNode::Neighbors(), 0, __KVRTransitionInfo(), false);
  }
  return nodes;
}

}  // namespace KVR::test
