// The registry of the listeners of one listener interface L, and the means by which the owning
// component notifies them. Owned by (a base of) the advertising component; every operation may be
// called from any thread.
//
// Listeners and their queues are held weakly: registering keeps neither alive and a listener that
// died is skipped; the first delivery that finds it dead removes its entry. A notification reaches a
// listener as a task on the queue it registered with, or on the global queue when it gave none or that
// queue is gone. The advertiser knows nothing of L's methods: the caller passes a callback that calls
// one of them, with the event's values captured by copy.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/dispatch_queue.h"

namespace KVR {

// Posts a delivery task to the listener's queue while that queue exists, otherwise to the global queue.
void postToListenerQueue(const std::weak_ptr<__KVRDispatchQueue>& queue, std::function<void()>&& task);

}  // namespace KVR

template <typename L>
class __KVRAdvertiser {
 public:
  // (whether the call changed the registry, number of entries after the call)
  using Result = std::pair<bool, size_t>;

  __KVRAdvertiser() = default;
  // Releases the entries without notifying anybody; tasks already posted keep their own weak pointers.
  virtual ~__KVRAdvertiser() = default;
  __KVRAdvertiser(const __KVRAdvertiser&) = delete;
  __KVRAdvertiser& operator=(const __KVRAdvertiser&) = delete;

  // Keyed by the listener's address. A live listener already registered keeps its entry and its queue
  // (false); an entry whose listener has died is taken over by the new listener at that address.
  // queue may be empty.
  virtual Result addListener(std::shared_ptr<L> listener, std::shared_ptr<__KVRDispatchQueue> queue);
  virtual Result removeListener(std::shared_ptr<L> listener);

  // One task per entry of a live listener, posted under the registry lock; a listener that died by the
  // time its task runs is not called. Raw-pointer and shared-pointer forms.
  void advertiseToAllListeners(std::function<void(L*)> callback);
  void advertiseToAllListeners(std::function<void(std::shared_ptr<L>)> callback);

  // As the shared-pointer form, but a live listener without a live queue is called at once on this
  // thread. Such a callback may add or remove listeners of this advertiser; a removal from another
  // thread waits until the pass under way has ended, so no callback reaches a removed listener.
  void advertiseToAllListenersDirectly(std::function<void(std::shared_ptr<L>)> callback);

  // Delivers to one listener, through its registered queue, or through the global queue when it has no
  // live queue or is not registered at all.
  void advertiseToListener(std::shared_ptr<L> listener, std::function<void(std::shared_ptr<L>)> callback);

 protected:
  // Held around every registry change and every direct pass (recursive, so that a direct callback may
  // change the registry on its own thread). Taken before _listenersMutex.
  std::recursive_mutex _deliveryMutex;

  size_t entryCount();

  // Called after a delivery removed the entries of listeners that had died, with the delivery mutex
  // held; remaining is the number of entries left.
  virtual void expiredListenersRemoved(size_t remaining) { (void)remaining; }

 private:
  struct Entry {
    std::weak_ptr<L> _listener;
    std::weak_ptr<__KVRDispatchQueue> _queue;
  };

  // Visits the entry of every live listener under the registry lock, then removes the entries of the
  // dead ones it passed.
  template <typename Visit>
  void visitLiveEntries(const Visit& visit);
  template <typename Callback>
  void postToAll(const Callback& callback);
  bool isRegistered(const std::shared_ptr<L>& listener);
  void removeExpiredListeners();

  std::unordered_map<L*, Entry> _listeners;
  std::mutex _listenersMutex;
};

// ---- implementation ----

namespace KVR::detail {

// The delivery task: the listener is looked up when the task runs, and held for the whole callback.
template <typename L>
std::function<void()> deliveryTask(std::weak_ptr<L> listener, std::function<void(L*)> callback) {
  return [listener = std::move(listener), callback = std::move(callback)] {
    if (std::shared_ptr<L> live = listener.lock()) callback(live.get());
  };
}

template <typename L>
std::function<void()> deliveryTask(std::weak_ptr<L> listener,
                                   std::function<void(std::shared_ptr<L>)> callback) {
  return [listener = std::move(listener), callback = std::move(callback)] {
    if (std::shared_ptr<L> live = listener.lock()) callback(live);
  };
}

template <typename T, typename U>
bool sameOwner(const std::weak_ptr<T>& a, const std::shared_ptr<U>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace KVR::detail

template <typename L>
typename __KVRAdvertiser<L>::Result __KVRAdvertiser<L>::addListener(
    std::shared_ptr<L> listener, std::shared_ptr<__KVRDispatchQueue> queue) {
  std::lock_guard<std::recursive_mutex> delivery(_deliveryMutex);
  std::lock_guard<std::mutex> lock(_listenersMutex);
  auto found = _listeners.find(listener.get());
  if (found == _listeners.end()) {
    _listeners.emplace(listener.get(), Entry{listener, queue});
    return {true, _listeners.size()};
  }
  // A dead entry at this address would otherwise refuse, and never serve, the live listener now there.
  if (listener && found->second._listener.expired()) {
    found->second = Entry{listener, queue};
    return {true, _listeners.size()};
  }
  return {false, _listeners.size()};
}

template <typename L>
typename __KVRAdvertiser<L>::Result __KVRAdvertiser<L>::removeListener(std::shared_ptr<L> listener) {
  std::lock_guard<std::recursive_mutex> delivery(_deliveryMutex);
  std::lock_guard<std::mutex> lock(_listenersMutex);
  bool removed = _listeners.erase(listener.get()) > 0;
  return {removed, _listeners.size()};
}

template <typename L>
template <typename Visit>
void __KVRAdvertiser<L>::visitLiveEntries(const Visit& visit) {
  bool foundExpired = false;
  {
    std::lock_guard<std::mutex> lock(_listenersMutex);
    for (const auto& keyAndEntry : _listeners) {
      const Entry& entry = keyAndEntry.second;
      if (entry._listener.expired()) {
        foundExpired = true;
      } else {
        visit(entry);
      }
    }
  }
  if (foundExpired) removeExpiredListeners();
}

template <typename L>
template <typename Callback>
void __KVRAdvertiser<L>::postToAll(const Callback& callback) {
  visitLiveEntries([&callback](const Entry& entry) {
    KVR::postToListenerQueue(entry._queue, KVR::detail::deliveryTask(entry._listener, callback));
  });
}

template <typename L>
void __KVRAdvertiser<L>::advertiseToAllListeners(std::function<void(L*)> callback) {
  postToAll(callback);
}

template <typename L>
void __KVRAdvertiser<L>::advertiseToAllListeners(std::function<void(std::shared_ptr<L>)> callback) {
  postToAll(callback);
}

template <typename L>
void __KVRAdvertiser<L>::advertiseToAllListenersDirectly(std::function<void(std::shared_ptr<L>)> callback) {
  std::lock_guard<std::recursive_mutex> delivery(_deliveryMutex);
  std::vector<std::shared_ptr<L>> direct;
  visitLiveEntries([&callback, &direct](const Entry& entry) {
    if (std::shared_ptr<__KVRDispatchQueue> queue = entry._queue.lock()) {
      queue->dispatchAsync(KVR::detail::deliveryTask(entry._listener, callback));
    } else if (std::shared_ptr<L> live = entry._listener.lock()) {
      direct.push_back(std::move(live));
    }
  });
  // Called without the registry lock; an earlier callback of this pass may have removed a later listener.
  for (const std::shared_ptr<L>& listener : direct) {
    if (isRegistered(listener)) callback(listener);
  }
}

template <typename L>
void __KVRAdvertiser<L>::advertiseToListener(std::shared_ptr<L> listener,
                                             std::function<void(std::shared_ptr<L>)> callback) {
  std::lock_guard<std::mutex> lock(_listenersMutex);
  auto found = _listeners.find(listener.get());
  std::weak_ptr<__KVRDispatchQueue> queue;
  if (found != _listeners.end()) queue = found->second._queue;
  KVR::postToListenerQueue(queue, KVR::detail::deliveryTask(std::weak_ptr<L>(listener), std::move(callback)));
}

template <typename L>
size_t __KVRAdvertiser<L>::entryCount() {
  std::lock_guard<std::mutex> lock(_listenersMutex);
  return _listeners.size();
}

// A dead listener can never be called again; its entry would only slow every later delivery.
template <typename L>
void __KVRAdvertiser<L>::removeExpiredListeners() {
  // Only tried, so that a delivery never waits for a direct pass under way on another thread; a later
  // delivery removes them then.
  std::unique_lock<std::recursive_mutex> delivery(_deliveryMutex, std::try_to_lock);
  if (!delivery.owns_lock()) return;
  size_t removed = 0;
  size_t remaining = 0;
  {
    std::lock_guard<std::mutex> lock(_listenersMutex);
    for (auto entry = _listeners.begin(); entry != _listeners.end();) {
      if (entry->second._listener.expired()) {
        entry = _listeners.erase(entry);
        ++removed;
      } else {
        ++entry;
      }
    }
    remaining = _listeners.size();
  }
  if (removed > 0) expiredListenersRemoved(remaining);
}

template <typename L>
bool __KVRAdvertiser<L>::isRegistered(const std::shared_ptr<L>& listener) {
  std::lock_guard<std::mutex> lock(_listenersMutex);
  auto found = _listeners.find(listener.get());
  return found != _listeners.end() && KVR::detail::sameOwner(found->second._listener, listener);
}
