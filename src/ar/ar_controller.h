// __KVRARController: between the followed navigation session and the platform's AR camera session. It
// relays the camera poses and AR session states that the Java layer reports, follows the session the
// path manager starts, turns every path of that session into an AR path through the position manager's
// map-to-AR transform, and announces whether AR guidance may start.
//
// Threads: the path manager, position manager and feature-availability callbacks arrive on
// "ARControllerQueue"; the session's callbacks on the global queue; the camera pose and AR state on the
// Java caller's thread. _mutex guards the held session and the location flag, and orders the readiness
// and AR path announcements (an AR path is announced only while its session is held). Listeners without a queue are
// called at once on the announcing thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "content/feature_availability_coordinator_listener.h"
#include "foundation/manager_base.h"
#include "pathfinding/path_manager_listener.h"
#include "pathfinding/path_session_listener.h"
#include "positioning/ar_controller_listener.h"
#include "positioning/position_manager_listener.h"

class __KVRARPath;
class __KVRConfigurationManager;
class __KVRFeatureAvailabilityCoordinator;
class __KVRPathSession;
class __KVRPositionManager;

class __KVRARController : public __KVRManagerBase<__KVRARController, __KVRARControllerListener>,
                          public __KVRPathManagerListener,
                          public __KVRPathSessionListener,
                          public __KVRPositionManagerListener,
                          public __KVRFeatureAvailabilityCoordinatorListener {
 public:
  __KVRARController(std::shared_ptr<__KVRConfigurationManager> configurationManager,
                    std::shared_ptr<__KVRPositionManager> positionManager,
                    std::shared_ptr<__KVRFeatureAvailabilityCoordinator> featureAvailabilityCoordinator);
  ~__KVRARController() override = default;

  void onFeatureAvailabilityCoordinatorFeatureStateChanged(__KVRNativeFeature feature,
                                                           __KVRNativeFeatureState state) override;
  void onPathManagerStartedPathSession(std::shared_ptr<__KVRPathSession> session) override;
  void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession> session, std::shared_ptr<__KVRPath> path) override;
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session, __KVRPathSessionState state) override;
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override;

  void advertiseARCameraTransform(const __KVRARCameraTransform& transform, double timestamp,
                                  __KVRARTrackingState trackingState, __KVRARTrackingStateReason reason);
  void advertiseARControllerState(__KVRARControllerState state);
  void advertiseARReadyState(bool isReady);
  void advertiseARPath(std::shared_ptr<__KVRARPath> path);
  void advertisePathSessionState(__KVRPathSessionState state);

  // Whether the device supports AR (the coordinator's ARSupport state is Supported).
  bool isARSupported() const;
  bool isARReady() const { return _isARReady.load(); }

  // The AR path of a path under the transform, or null when the path carries no internal path or the
  // node counts differ (both logged). Any thread.
  static std::shared_ptr<__KVRARPath> makeARPath(const std::shared_ptr<__KVRPath>& path, const __KVRMatrix& transform);
  // Whether a calculated location allows AR to start, under the building's configuration.
  bool isLocationReadyForAR(const __KVRCalculatedLocation& location) const;

  const std::shared_ptr<__KVRSerialDispatchQueue>& queue() const { return _queue; }

 private:
  // With _mutex held.
  void updateARReadyState();
  bool isHeldSession(const std::shared_ptr<__KVRPathSession>& session);

  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRPositionManager> _positionManager;
  std::shared_ptr<__KVRFeatureAvailabilityCoordinator> _featureAvailabilityCoordinator;
  std::shared_ptr<__KVRPathSession> _pathSession;
  std::atomic<bool> _isARReady{false};
  bool _isLocationReadyForAR = false;
  std::mutex _mutex;
};
