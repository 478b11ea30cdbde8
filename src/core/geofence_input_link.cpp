#include "core/geofence_input_link.h"

#include <algorithm>
#include <utility>

#include "input/location_data_supplier.h"

class __KVRGeofenceInputLink::Forwarder : public __KVRLocationDataListener {
 public:
  explicit Forwarder(const std::shared_ptr<__KVRGeofenceServiceEventListener>& listener) : _listener(listener) {}

  void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) override {
    // The lock keeps the listener alive during the call; an event for a listener already destroyed
    // is dropped.
    if (const auto listener = _listener.lock()) listener->onLocationDataSupplierReceivedGeofenceEvent(event);
  }
  void onLocationDataSupplierInstalledPlatformSide() override {
    if (const auto listener = _listener.lock()) listener->onLocationDataSupplierInstalledPlatformSide();
  }
  // Compares the object itself, so a forwarder whose listener has died matches no living listener.
  bool follows(const std::shared_ptr<__KVRGeofenceServiceEventListener>& listener) const {
    return _listener.lock() == listener;
  }

 private:
  std::weak_ptr<__KVRGeofenceServiceEventListener> _listener;
};

__KVRGeofenceInputLink::__KVRGeofenceInputLink(std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier)
    : _locationDataSupplier(std::move(locationDataSupplier)) {}

__KVRGeofenceInputLink::~__KVRGeofenceInputLink() = default;

__KVRGeofenceInputLink::Result __KVRGeofenceInputLink::addListener(
    std::shared_ptr<__KVRGeofenceServiceEventListener> listener, std::shared_ptr<__KVRDispatchQueue> queue) {
  const auto supplier = _locationDataSupplier.lock();
  if (!supplier || !listener) return {false, 0};
  auto forwarder = std::make_shared<Forwarder>(listener);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (std::any_of(_forwarders.begin(), _forwarders.end(),
                    [&](const auto& existing) { return existing->follows(listener); })) {
      return {false, _forwarders.size()};
    }
    // Added under the same lock as the duplicate check, so two threads adding one listener cannot
    // both pass.
    _forwarders.push_back(forwarder);
  }
  return supplier->addListener(forwarder, std::move(queue));
}

__KVRGeofenceInputLink::Result __KVRGeofenceInputLink::removeListener(
    std::shared_ptr<__KVRGeofenceServiceEventListener> listener) {
  std::shared_ptr<Forwarder> removed;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = std::find_if(_forwarders.begin(), _forwarders.end(),
                                    [&](const auto& forwarder) { return forwarder->follows(listener); });
    if (found == _forwarders.end()) return {false, _forwarders.size()};
    // Copied out before the erase, which would otherwise drop the list's reference while the
    // supplier still has to be told which forwarder to remove.
    removed = *found;
    _forwarders.erase(found);
  }
  const auto supplier = _locationDataSupplier.lock();
  if (!supplier) return {false, 0};
  return supplier->removeListener(removed);
}

bool __KVRGeofenceInputLink::registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) {
  const auto supplier = _locationDataSupplier.lock();
  return supplier && supplier->registerGeofenceEventsToGoogle(events);
}
