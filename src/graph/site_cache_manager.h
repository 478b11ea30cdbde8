// __KVRSiteCacheManager<M, L, Content>: what the graph and obstacle managers share: one Content per site
// in memory, read from the local store on first use and cached. Every site read also asks the data
// manager to bring the site up to date; when the data manager reports a successful update of the
// manager's data type for a site, the entry is dropped, reloaded (unless loading is lazy) and the
// listeners of interface L hear of it.
//
// M derives from it (CRTP) and supplies, without virtual calls:
//   static std::optional<Content> readStored(__KVRGraphStorage& storage, int siteId);  // none: nothing usable
//   static void logReloading(int siteId);
//   void advertiseChangedContentForSite(std::shared_ptr<__KVRSite> site);
//
// Made once by the core object (std::make_shared), which starts and stops it. The cache and the flags
// live on "<name>Queue": every operation that touches them is a synchronous task there (inline from
// that queue, not at all once it has stopped), and the data manager delivers its notifications there,
// so no lock guards them. Listener registration runs on any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/data_manager.h"
#include "foundation/log.h"
#include "foundation/manager_base.h"
#include "geometry/site.h"
#include "graph/data_manager_link.h"
#include "graph_model/graph_storage.h"

class __KVRDataStorage;

template <typename M, typename L, typename Content>
class __KVRSiteCacheManager : public __KVRManagerBase<M, L>, public __KVRDataManagerListener {
 public:
  // name names the queue and the logs; only updates of type concern this manager. Either of storage
  // and data manager may be empty: without a storage nothing is stored, without a data manager nothing
  // is asked.
  __KVRSiteCacheManager(const char* name, __KVRDataType type, std::shared_ptr<__KVRDataStorage> dataStorage,
                        std::weak_ptr<__KVRDataManager> dataManager)
      : __KVRManagerBase<M, L>(name),
        _name(name),
        _type(type),
        _dataStorage(std::move(dataStorage)),
        _dataManagerLink(std::move(dataManager)) {}
  // Stops the queue first, so no task outlives the manager.
  ~__KVRSiteCacheManager() override { this->_queue->stop(); }

  // Whether the site is cached, else whether it loads from the store (caching it); false once the queue
  // has stopped. Asks the data manager nothing.
  virtual bool hasContentForSite(int siteId) {
    bool result = false;
    this->_queue->dispatchSync(
        [this, siteId, &result] { result = _cache.count(siteId) > 0 || loadFromStorage(siteId); });
    return result;
  }

  // A successful update of this manager's type for the site drops its entry, reloads it unless loading
  // is lazy, and advertises the change; anything else is ignored.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool /*online*/,
                                             bool success, const std::vector<std::string>& /*errors*/) override {
    if (type != _type || !success || !site) return;
    // Delivered on this manager's queue, where the task runs inline.
    this->_queue->dispatchSync([this, site] {
      const int siteId = site->getInternalIdentifier();
      M::logReloading(siteId);
      resetCache(siteId);
      if (!_shouldLoadContentLazily) loadFromStorage(siteId);
      self().advertiseChangedContentForSite(site);
    });
  }

  // Registers with the data manager (on this manager's queue); a second start only warns.
  void start() {
    this->_queue->dispatchSync(
        [this] { _dataManagerLink.start(_name.c_str(), this->shared_from_this(), this->_queue); });
  }

  // Unregisters and empties the cache; nothing when not started.
  void stop() {
    this->_queue->dispatchSync([this] {
      if (!_dataManagerLink.stop(this->shared_from_this())) return;
      resetCache();
      KVR_LOG_VERBOSE("%s stopped", _name.c_str());
    });
  }

  void resetCache() {
    this->_queue->dispatchSync([this] { _cache.clear(); });
  }

  void resetCache(int siteId) {
    this->_queue->dispatchSync([this, siteId] { _cache.erase(siteId); });
  }

  void setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    this->_queue->dispatchSync([this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
  }

 protected:
  // On the queue: hands use the site's cached content (loading it on a miss), or null when the site has
  // none, then asks the data manager to load the site. Nothing is run once the queue has stopped.
  template <typename Use>
  void useSite(int siteId, const Use& use) {
    this->_queue->dispatchSync([this, siteId, &use] {
      auto found = _cache.find(siteId);
      if (found == _cache.end() && loadFromStorage(siteId)) found = _cache.find(siteId);
      use(found != _cache.end() ? &found->second : nullptr);
      _dataManagerLink.requestSite(siteId);
    });
  }

 private:
  M& self() { return static_cast<M&>(*this); }

  // On the queue: caches what the store holds for the site, when it is usable.
  bool loadFromStorage(int siteId) {
    std::optional<Content> stored = M::readStored(_dataStorage, siteId);
    if (!stored) return false;
    _cache[siteId] = std::move(*stored);
    return true;
  }

  const std::string _name;
  const __KVRDataType _type;
  __KVRGraphStorage _dataStorage;
  __KVRDataManagerLink _dataManagerLink;
  std::unordered_map<int, Content> _cache;
  bool _shouldLoadContentLazily = false;
};
