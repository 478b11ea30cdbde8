/*
 * Turns the callbacks of a path session into one list of events in the order they arrive. The
 * mutex lets callbacks append on their queue while another thread copies the list.
 */
#include "session_recorder.h"

#include <utility>

#include "pathfinding_model/path.h"

namespace KVR::test {

// The state is only a filler here, as it is for live directions: readers must check the kind
// before the state.
void SessionRecorder::onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession>, std::shared_ptr<__KVRPath> path) {
  add({now(), NavigationEvent::Kind::Path, kPathSessionCreated, std::move(path), {}});
}

void SessionRecorder::onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession>,
                                                           const __KVRLiveDirection& direction) {
  add({now(), NavigationEvent::Kind::Live, kPathSessionCreated, nullptr, direction});
}

void SessionRecorder::onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession>, __KVRPathSessionState state) {
  add({now(), NavigationEvent::Kind::State, state, nullptr, {}});
}

std::vector<NavigationEvent> SessionRecorder::events() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _events;
}

// Read as the callback runs, so a delayed callback gets the later time.
double SessionRecorder::now() const { return static_cast<double>((__KVRTime::now() - _walkStart).count()) / 1e6; }

void SessionRecorder::add(NavigationEvent event) {
  std::lock_guard<std::mutex> lock(_mutex);
  _events.push_back(std::move(event));
}

bool isFinal(__KVRPathSessionState state) {
  return state == kPathSessionArrived || state == kPathSessionAborted || state == kPathSessionFailed;
}

}  // namespace KVR::test
