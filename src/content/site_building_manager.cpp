/*
 * Loads the stored sites, indexes them by identifier and answers lookups from those tables.
 * Loading happens at construction, on start, on resetCache and after a successful update of the
 * sites; tables and listeners are touched only when the new list differs from _sites. Lookups by
 * identifier run on _queue, as do the loads started by start and resetCache, so that they do not
 * meet a half-built table. Sites own their buildings and these their levels, while the links
 * upwards are weak, which avoids ownership cycles.
 */
#include "content/site_building_manager.h"

#include <utility>

#include "content/site_storage.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"
#include "storage/data_storage.h"

namespace {

// Compares position by position in serialized form, so the same sites in another order count as a
// change.
bool sameSites(const std::vector<std::shared_ptr<__KVRSite>>& a, const std::vector<std::shared_ptr<__KVRSite>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    if (!KVR::serializedTypeIsEqual(KVR::kSiteSerializedType, a[index].get(), b[index].get())) return false;
  }
  return true;
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> boxOf(const std::vector<__KVRGeoPoint>& points) {
  return __KVRGeometricAlgorithms::calculateBoundingBox(points);
}

// The body's answer, run on the queue; the empty answer when the queue has stopped.
template <class T, class Body>
T lookup(__KVRDispatchQueue& queue, T empty, Body body) {
  T result = std::move(empty);
  // Capturing by reference relies on dispatchSync waiting for the body. Bodies also nest, as
  // getSite by external identifier calls getSite by number, so the queue has to run a call made
  // from itself directly instead of waiting.
  queue.dispatchSync([&] { result = body(); });
  return result;
}

}  // namespace

__KVRSiteBuildingManager::__KVRSiteBuildingManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                                   std::weak_ptr<__KVRDataManagerAdvertiser> dataManager,
                                                   std::shared_ptr<__KVRBeaconStorage> beaconStorage)
    : __KVRManagerBase("SiteBuildingManager"),
      _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)),
      _beaconStorage(std::move(beaconStorage)) {
  // Nobody else can hold the object yet, so this load needs no queue; it gives lookups their
  // content before start.
  loadSites();
}

// Stopped while the members still exist, because the tasks on the queue use them through a plain
// this pointer.
__KVRSiteBuildingManager::~__KVRSiteBuildingManager() { _queue->stop(); }

void __KVRSiteBuildingManager::start() {
  _queue->dispatchSync([this] {
    if (_isStarted) {
      KVR_LOG_VERBOSE("Already started - skipping start");
      return;
    }
    _isStarted = true;
    // Forgetting the loaded list makes the load below rebuild whenever the store holds a site.
    _sites.clear();
    loadSites();
    // Registering with _queue ties the notifications to the queue that guards the tables.
    // shared_from_this needs an owning shared_ptr, so this could not be done in the constructor.
    if (auto dataManager = _dataManager.lock()) dataManager->addListener(shared_from_this(), _queue);
  });
}

void __KVRSiteBuildingManager::stop() {
  _queue->dispatchSync([this] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("Not started - skipping stop");
      return;
    }
    _isStarted = false;
    // Also needs a living shared_ptr to the manager, so the destructor is too late for it.
    if (auto dataManager = _dataManager.lock()) dataManager->removeListener(shared_from_this());
  });
}

// Reads the store again but clears nothing beforehand: unchanged content leaves tables and
// listeners alone.
void __KVRSiteBuildingManager::resetCache() {
  _queue->dispatchSync([this] { loadSites(); });
}

void __KVRSiteBuildingManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> /*site*/,
                                                                     __KVRDataType type, bool /*online*/,
                                                                     bool success,
                                                                     const std::vector<std::string>& /*errors*/) {
  // Loads without a dispatch of its own, relying on start having registered the listener with
  // _queue.
  if (type == __KVRDataType::Sites && success) loadSites();
}

void __KVRSiteBuildingManager::loadSites() {
  // With no open store the content loaded earlier stays available instead of being emptied.
  if (!_dataStorage || !_dataStorage->sqliteStorage().isOpen()) return;
  std::vector<std::shared_ptr<__KVRSite>> sites = __KVRSiteStorage(_dataStorage).getSites();
  if (sameSites(sites, _sites)) return;
  rebuildTables(sites);
  // Set after the tables and before the announcement, so a listener that asks back finds the new
  // content, and the next load compares against it.
  _sites = std::move(sites);
  advertiseChanged();
}

void __KVRSiteBuildingManager::rebuildTables(const std::vector<std::shared_ptr<__KVRSite>>& sites) {
  // All tables are emptied first, otherwise identifiers of removed sites would still resolve.
  _siteIdByBuildingId.clear();
  _buildingIdByExternalId.clear();
  _siteIdByExternalId.clear();
  _sitesById.clear();
  _buildingsById.clear();
  _levelsByBuildingId.clear();
  for (const std::shared_ptr<__KVRSite>& site : sites) {
    if (!site) continue;  // valid content has none; nothing to index
    if (!site->_externalIdentifier.empty()) _siteIdByExternalId[site->_externalIdentifier] = site->_internalIdentifier;
    _sitesById[site->_internalIdentifier] = site;
    std::vector<__KVRGeoPoint> buildingOutlines;
    for (const std::shared_ptr<__KVRBuilding>& building : site->_buildings) {
      if (!building) continue;
      addBuilding(site, building);
      const auto& outline = building->_geometry.getOuterPolygon();
      buildingOutlines.insert(buildingOutlines.end(), outline.begin(), outline.end());
    }
    const auto& outline = site->_geometry.getOuterPolygon();
    // A site without an outline borrows those of its buildings: two buildings spanning longitudes
    // 1 to 2 and 4 to 5 give a box from 1 to 5. The centre below depends on this box.
    site->_boundingBox = boxOf(outline.empty() ? buildingOutlines : outline);
    site->_center = __KVRGeometricAlgorithms::calculateCenter(site->_boundingBox);
  }
}

void __KVRSiteBuildingManager::addBuilding(const std::shared_ptr<__KVRSite>& site,
                                           const std::shared_ptr<__KVRBuilding>& building) {
  const int buildingId = building->_internalIdentifier;
  if (!building->_externalIdentifier.empty()) _buildingIdByExternalId[building->_externalIdentifier] = buildingId;
  _buildingsById[buildingId] = building;
  // Levels come from the converter without a parent link, so the links are set here on each
  // rebuild. Being weak, they do not let a building keep its site alive.
  building->_site = site;
  _siteIdByBuildingId[buildingId] = site->_internalIdentifier;
  auto& levels = _levelsByBuildingId[buildingId];
  for (const std::shared_ptr<__KVRLevel>& level : building->_levels) {
    if (!level) continue;
    level->_building = building;
    // Of two levels with index 1, the later one answers getLevel, though both stay in the
    // building's own list.
    levels[level->_index] = level;
  }
  building->_boundingBox = boxOf(building->_geometry.getOuterPolygon());
  building->_center = __KVRGeometricAlgorithms::calculateCenter(building->_boundingBox);
}

void __KVRSiteBuildingManager::advertiseChanged() {
  advertiseToAllListeners([](__KVRSiteBuildingManagerListener* listener) { listener->onSiteManagerDataChanged(); });
}

// Collected from the table rather than from _sites, so null entries are left out and a repeated
// identifier appears once, with its last site.
std::vector<std::shared_ptr<__KVRSite>> __KVRSiteBuildingManager::getSites() const {
  return lookup(*_queue, std::vector<std::shared_ptr<__KVRSite>>(), [this] {
    std::vector<std::shared_ptr<__KVRSite>> sites;
    sites.reserve(_sitesById.size());
    for (const auto& entry : _sitesById) sites.push_back(entry.second);
    return sites;
  });
}

std::shared_ptr<__KVRSite> __KVRSiteBuildingManager::getSite(int siteId) const {
  return lookup(*_queue, std::shared_ptr<__KVRSite>(), [this, siteId] {
    auto found = _sitesById.find(siteId);
    return found == _sitesById.end() ? nullptr : found->second;
  });
}

std::shared_ptr<__KVRBuilding> __KVRSiteBuildingManager::getBuilding(int buildingId) const {
  return lookup(*_queue, std::shared_ptr<__KVRBuilding>(), [this, buildingId] {
    auto found = _buildingsById.find(buildingId);
    return found == _buildingsById.end() ? nullptr : found->second;
  });
}

std::shared_ptr<__KVRLevel> __KVRSiteBuildingManager::getLevel(int buildingId, int levelIndex) const {
  // The return type is spelled out because the body returns both nullptr and a shared_ptr, from
  // which none can be deduced.
  return lookup(*_queue, std::shared_ptr<__KVRLevel>(), [this, buildingId, levelIndex]() -> std::shared_ptr<__KVRLevel> {
    auto building = _levelsByBuildingId.find(buildingId);
    if (building == _levelsByBuildingId.end()) return nullptr;
    auto level = building->second.find(levelIndex);
    return level == building->second.end() ? nullptr : level->second;
  });
}

std::shared_ptr<__KVRSite> __KVRSiteBuildingManager::getSite(const std::string& externalIdentifier) const {
  return lookup(*_queue, std::shared_ptr<__KVRSite>(), [this, &externalIdentifier] {
    auto found = _siteIdByExternalId.find(externalIdentifier);
    // An unknown name becomes the unset identifier and goes through the lookup by number. Empty
    // names are not indexed, so they take the same way.
    return getSite(found == _siteIdByExternalId.end() ? KVR::kUnsetInteger : found->second);
  });
}

std::shared_ptr<__KVRBuilding> __KVRSiteBuildingManager::getBuilding(const std::string& externalIdentifier) const {
  return lookup(*_queue, std::shared_ptr<__KVRBuilding>(), [this, &externalIdentifier] {
    auto found = _buildingIdByExternalId.find(externalIdentifier);
    return getBuilding(found == _buildingIdByExternalId.end() ? KVR::kUnsetInteger : found->second);
  });
}

int __KVRSiteBuildingManager::resolveSiteFromBuilding(int buildingId) const {
  return lookup(*_queue, KVR::kUnsetInteger, [this, buildingId] {
    auto found = _siteIdByBuildingId.find(buildingId);
    return found == _siteIdByBuildingId.end() ? KVR::kUnsetInteger : found->second;
  });
}

std::shared_ptr<__KVRBuilding> __KVRSiteBuildingManager::getParentBuilding(const __KVRLevel& level) const {
  // Empty once the building has been released, for example after a reload when no caller kept it.
  return level._building.lock();
}

std::shared_ptr<__KVRSite> __KVRSiteBuildingManager::getParentSite(const __KVRBuilding& building) const {
  return building._site.lock();
}

std::optional<std::vector<int>> __KVRSiteBuildingManager::getBuildingIdentifiers(int siteId) const {
  std::shared_ptr<__KVRSite> site = getSite(siteId);
  // No value means an unknown site, an empty list a site without buildings. The pointer held here
  // keeps the site alive through the loop, even if a reload replaces the tables meanwhile.
  if (!site) return std::nullopt;
  std::vector<int> identifiers;
  for (const auto& building : site->_buildings) {
    if (building) identifiers.push_back(building->_internalIdentifier);
  }
  return identifiers;
}
