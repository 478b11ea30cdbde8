// __KVRFusionEngineListener: receives the fusion engine's outputs, called directly on the engine's
// queue; the implementer re-posts them to its own queue.
#pragma once

#include "fusion/fusion_position.h"
#include "fusion/transform_2d.h"

class __KVRFusionEngineListener {
 public:
  virtual ~__KVRFusionEngineListener() = default;
  virtual void onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) = 0;
  virtual void onFusionEngineUpdatedState(const __KVRTransform2D& transform) = 0;
};
