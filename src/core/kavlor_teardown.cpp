// The core object's release: it stops, stops every queue (joining its threads) and waits for the global
// queue before its components go. On the thread that releases the last reference.
#include "core/kavlor.h"

#include <chrono>
#include <future>
#include <memory>

#include "ar/ar_controller.h"
#include "configuration/configuration_manager.h"
#include "content/site_building_manager.h"
#include "core/app_state_manager.h"
#include "foundation/dispatch_queue.h"
#include "geofence/geofence_manager.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "network/network_coordinator.h"
#include "network/user_manager.h"
#include "pathfinding/path_manager.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
#include "services/analytics_manager.h"
#include "services/location_sharing_manager.h"
#include "services/maintenance_manager.h"

__Kavlor::~__Kavlor() {
  stop();
  stopQueues();
  awaitGlobalQueue();
  noteWiring("released");
}

// A task already posted to the global queue may hold a component (the location data supplier's own
// start or stop, which stopping the managers posts). It runs first, so that the components go with this
// object and none is destroyed later on the global queue, where the process may be ending beneath it.
// Bounded: a listener callback may hold that queue for ever.
void __Kavlor::awaitGlobalQueue() {
  noteWiring("await global queue");
  auto reached = std::make_shared<std::promise<void>>();
  std::future<void> done = reached->get_future();
  KVR::dispatchOnGlobalQueue([reached] { reached->set_value(); });
  done.wait_for(std::chrono::seconds(2));
}

// Each manager's queue, in this order; the network coordinator's queues after the managers that post
// requests to it, "KavlorQueue" last.
void __Kavlor::stopQueues() {
  _siteBuildingManager->stopQueue();
  noteWiring("stopQueue _siteBuildingManager");
  _appStateManager->stopQueue();
  noteWiring("stopQueue _appStateManager");
  _beaconCodecManager->stopQueue();
  noteWiring("stopQueue _beaconCodecManager");
  _poiManager->stopQueue();
  noteWiring("stopQueue _poiManager");
  _graphManager->stopQueue();
  noteWiring("stopQueue _graphManager");
  _obstacleManager->stopQueue();
  noteWiring("stopQueue _obstacleManager");
  _positionManager->stopQueue();
  noteWiring("stopQueue _positionManager");
  _pathManager->stopQueue();
  noteWiring("stopQueue _pathManager");
  _analyticsManager->stopQueue();
  noteWiring("stopQueue _analyticsManager");
  _maintenanceManager->stopQueue();
  noteWiring("stopQueue _maintenanceManager");
  _locationSharingManager->stopQueue();
  noteWiring("stopQueue _locationSharingManager");
  _userManager->stopQueue();
  noteWiring("stopQueue _userManager");
  _arController->stopQueue();
  noteWiring("stopQueue _arController");
  _geofenceManager->stopQueue();
  noteWiring("stopQueue _geofenceManager");
  _configurationManager->stopQueue();
  noteWiring("stopQueue _configurationManager");
  if (_networkCoordinator) _networkCoordinator->stopQueues();
  noteWiring("stopQueues _networkCoordinator");
  _queue->stop();
  noteWiring("stop _queue");
}
