// Waiting for site content: first for the Running state, then, after posting a load of each site,
// until the stored versions name every requested type. Polls every 50 ms on the caller's thread.
#include <chrono>
#include <thread>

#include "content/data_manager.h"
#include "content/versions_storage.h"
#include "core/kavlor.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

}  // namespace

bool __Kavlor::waitUntil(const std::set<int>& siteIds, const std::set<__KVRDataType>& dataTypes,
                         double timeoutInSeconds) {
  const double start = __KVRTime::seconds(__KVRTime::now());
  auto inTime = [&] { return __KVRTime::seconds(__KVRTime::now()) - start < timeoutInSeconds; };
  while (inTime() && _state.load() != __KavlorState::Running) {
    KVR_LOG_VERBOSE("Waiting until Kavlor is Ready...");
    std::this_thread::sleep_for(kPollInterval);
  }
  for (int siteId : siteIds) _dataManager->loadDataForSite(siteId, true);
  __KVRVersionsStorage versions(_dataStorage);
  auto stored = [&](int siteId) {
    const __KVRDataTypeVersions global = versions.getVersions(KVR::kUnsetInteger);
    const __KVRDataTypeVersions site = versions.getVersions(siteId);
    for (__KVRDataType type : dataTypes) {
      if (type != __KVRDataType::Versions && KVR::globalDataTypes.count(type) && !global.hasVersionForType(type)) {
        return false;
      }
    }
    for (__KVRDataType type : dataTypes) {
      if (type != __KVRDataType::Versions && KVR::buildingDataTypes.count(type) && !site.hasVersionForType(type)) {
        return false;
      }
    }
    return true;
  };
  while (true) {
    if (!inTime()) return false;
    bool ready = true;
    for (int siteId : siteIds) {
      if (!stored(siteId)) {
        ready = false;
        break;
      }
    }
    if (ready) return true;
    KVR_LOG_VERBOSE("Waiting until data is Ready...");
    std::this_thread::sleep_for(kPollInterval);
  }
}
