// What the augmented-reality controller tells its listeners: the camera poses and state of the AR
// session, its readiness, the AR path and the state of the followed navigation session. The position
// manager takes the first two on its own queue; the Java wrapper takes the rest. Every callback has an
// empty default. The value types are the integers and matrices the Java layer passes, unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "ar_model/ar_path.h"
#include "foundation/matrix.h"
#include "pathfinding_model/path_session_state.h"

// The camera pose of the AR session: 4 x 4, row-major as the Java layer passes it, translation in
// column 3.
class __KVRARCameraTransform : public __KVRMatrix {
 public:
  __KVRARCameraTransform() : __KVRMatrix(4, 4) {}
  explicit __KVRARCameraTransform(const __KVRMatrix& matrix) : __KVRMatrix(matrix) {}
};

// Ordinals of the Java layer's enums; 2 marks a tracked pose.
using __KVRARTrackingState = int32_t;
using __KVRARTrackingStateReason = int32_t;
// 1 a session started, 0 it stopped; other values belong to the controller.
using __KVRARControllerState = int32_t;

class __KVRARControllerListener {
 public:
  // timestamp: the session's frame time, seconds.
  virtual void onARControllerUpdatedCameraTransform(const __KVRARCameraTransform& transform, double timestamp,
                                                    __KVRARTrackingState trackingState,
                                                    __KVRARTrackingStateReason reason) {}
  virtual void onARControllerChangedState(__KVRARControllerState state) {}
  virtual void onARControllerChangedReadyState(bool isReady) {}
  virtual void onARControllerUpdatedPath(std::shared_ptr<__KVRARPath> path) {}
  virtual void onARControllerUpdatedPathSessionState(__KVRPathSessionState state) {}
  virtual ~__KVRARControllerListener() = default;
};
