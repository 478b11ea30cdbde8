#include "foundation/advertiser.h"

namespace KVR {

void postToListenerQueue(const std::weak_ptr<__KVRDispatchQueue>& queue, std::function<void()>&& task) {
  if (std::shared_ptr<__KVRDispatchQueue> live = queue.lock()) {
    live->dispatchAsync(std::move(task));
  } else {
    dispatchOnGlobalQueue(std::move(task));
  }
}

}  // namespace KVR
