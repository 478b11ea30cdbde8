// The managers' start and stop, in the core object's fixed order; each start and stop is a synchronous
// task on that manager's queue, called from the core object's tasks on "KavlorQueue".
#include <chrono>
#include <thread>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/app_state_manager.h"
#include "core/kavlor.h"
#include "foundation/log.h"
#include "geofence/geofence_manager.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "pathfinding/path_manager.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
#include "services/analytics_manager.h"
#include "services/location_sharing_manager.h"
#include "services/maintenance_manager.h"

// Each start is a synchronous task on that manager's queue, in this order: site and building, app
// state, beacon codec, point of interest, graph, obstacle, position, path, geofence, analytics,
// maintenance, location sharing, and last the data manager, whose start begins loading content.
void __Kavlor::startManagers() {
  _siteBuildingManager->start();
  noteWiring("start _siteBuildingManager");
  _appStateManager->start();
  noteWiring("start _appStateManager");
  _beaconCodecManager->start();
  noteWiring("start _beaconCodecManager");
  _poiManager->start();
  noteWiring("start _poiManager");
  _graphManager->start();
  noteWiring("start _graphManager");
  _obstacleManager->start();
  noteWiring("start _obstacleManager");
  _positionManager->start();
  noteWiring("start _positionManager");
  _pathManager->start();
  noteWiring("start _pathManager");
  _geofenceManager->start();
  noteWiring("start _geofenceManager");
  _analyticsManager->start();
  noteWiring("start _analyticsManager");
  _maintenanceManager->start();
  noteWiring("start _maintenanceManager");
  _locationSharingManager->start();
  noteWiring("start _locationSharingManager");
  _dataManager->start();
  noteWiring("start _dataManager");
}

// The start order without the data manager, which is waited for instead.
void __Kavlor::stopManagers() {
  _siteBuildingManager->stop();
  noteWiring("stop _siteBuildingManager");
  _appStateManager->stop();
  noteWiring("stop _appStateManager");
  _beaconCodecManager->stop();
  noteWiring("stop _beaconCodecManager");
  _poiManager->stop();
  noteWiring("stop _poiManager");
  _graphManager->stop();
  noteWiring("stop _graphManager");
  _obstacleManager->stop();
  noteWiring("stop _obstacleManager");
  _positionManager->stop();
  noteWiring("stop _positionManager");
  _pathManager->stop();
  noteWiring("stop _pathManager");
  _geofenceManager->stop();
  noteWiring("stop _geofenceManager");
  stopFlushingManagers();
  _locationSharingManager->stop();
  noteWiring("stop _locationSharingManager");
}

// A second stop of either does nothing.
void __Kavlor::stopFlushingManagers() {
  _analyticsManager->stop();
  noteWiring("stop _analyticsManager");
  _maintenanceManager->stop();
  noteWiring("stop _maintenanceManager");
}

// The data manager is never stopped: its content updates in progress are awaited, without a time limit.
void __Kavlor::waitForContentUpdates() const {
  while (_dataManager->updatesInProgress() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  noteWiring("idle _dataManager");
}
