// An advertiser that starts its owner when the first listener registers and stops it when the last one
// is removed (by removeListener, or by a delivery that found it dead), so that platform input
// (location, sensors) runs only while somebody listens. The owner
// implements start() and stop() and must be held by a std::shared_ptr while listeners come and go
// (otherwise addListener/removeListener throw std::bad_weak_ptr after changing the registry).
//
// start() and stop() run as tasks of the global queue, after the registry call that caused them has
// returned, in the order of the count changes.
#pragma once

#include <memory>
#include <mutex>

#include "foundation/advertiser.h"
#include "foundation/dispatch_queue.h"

template <typename L>
class __KVRAutoStartStopAdvertiser : public __KVRAdvertiser<L>,
                                     public std::enable_shared_from_this<__KVRAutoStartStopAdvertiser<L>> {
 public:
  using Result = typename __KVRAdvertiser<L>::Result;

  ~__KVRAutoStartStopAdvertiser() override = default;

  Result addListener(std::shared_ptr<L> listener, std::shared_ptr<__KVRDispatchQueue> queue) override;
  Result removeListener(std::shared_ptr<L> listener) override;

  virtual void start() = 0;
  virtual void stop() = 0;

 protected:
  void expiredListenersRemoved(size_t remaining) override;

 private:
  using Operation = void (__KVRAutoStartStopAdvertiser::*)();
  // Posts a call of start or stop that does nothing once this advertiser is gone.
  static void postToOwner(std::weak_ptr<__KVRAutoStartStopAdvertiser> owner, Operation operation);
};

// Every registry change holds the delivery mutex; posting before it is released keeps start and stop
// tasks in the order of the count changes even when the first add and the last remove race.

template <typename L>
typename __KVRAutoStartStopAdvertiser<L>::Result __KVRAutoStartStopAdvertiser<L>::addListener(
    std::shared_ptr<L> listener, std::shared_ptr<__KVRDispatchQueue> queue) {
  std::lock_guard<std::recursive_mutex> change(this->_deliveryMutex);
  // A dead entry taken over by a new listener changes no count, and the owner is started already.
  bool wasEmpty = this->entryCount() == 0;
  Result result = __KVRAdvertiser<L>::addListener(std::move(listener), std::move(queue));
  if (wasEmpty && result.first && result.second == 1) {
    postToOwner(this->shared_from_this(), &__KVRAutoStartStopAdvertiser::start);
  }
  return result;
}

template <typename L>
typename __KVRAutoStartStopAdvertiser<L>::Result __KVRAutoStartStopAdvertiser<L>::removeListener(
    std::shared_ptr<L> listener) {
  std::lock_guard<std::recursive_mutex> change(this->_deliveryMutex);
  Result result = __KVRAdvertiser<L>::removeListener(std::move(listener));
  if (result.first && result.second == 0) {
    postToOwner(this->shared_from_this(), &__KVRAutoStartStopAdvertiser::stop);
  }
  return result;
}

// Runs with the delivery mutex held, like the registry changes above, so the order holds here too. A
// delivery made while no shared owner exists (during destruction) stops nothing.
template <typename L>
void __KVRAutoStartStopAdvertiser<L>::expiredListenersRemoved(size_t remaining) {
  if (remaining == 0) postToOwner(this->weak_from_this(), &__KVRAutoStartStopAdvertiser::stop);
}

template <typename L>
void __KVRAutoStartStopAdvertiser<L>::postToOwner(std::weak_ptr<__KVRAutoStartStopAdvertiser> owner,
                                                  Operation operation) {
  KVR::dispatchOnGlobalQueue([owner = std::move(owner), operation] {
    if (std::shared_ptr<__KVRAutoStartStopAdvertiser> live = owner.lock()) ((*live).*operation)();
  });
}
