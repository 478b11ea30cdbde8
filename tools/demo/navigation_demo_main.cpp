// The sample site's main walk as a navigating visitor sees it: the route to "Salle Lavaux" from the
// first indoor location (levels, portals, length, time), each instruction as it is announced, the
// session's states and the arrival; once in English and once in French, the language going through
// the user manager.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "navigation_walk.h"
#include "network/user_manager.h"
#include "pathfinding_model/path.h"
#include "poi_model/poi.h"
#include "queue_drain.h"

namespace {

// The switch has no default, so a value outside the six named states falls through to "?".
const char* stateName(__KVRPathSessionState state) {
  switch (state) {
    case kPathSessionCreated: return "created";
    case kPathSessionActive: return "active";
    case kPathSessionFading: return "fading";
    case kPathSessionArrived: return "arrived";
    case kPathSessionAborted: return "aborted";
    case kPathSessionFailed: return "failed";
  }
  return "?";
}

// Building and level in one key, such as "1/2", so comparing two strings in printRoute notices a
// change of either.
std::string levelOf(const __KVRLocation& location) {
  return std::to_string(location._buildingId) + "/" + std::to_string(location._levelIndex);
}

void printRoute(const __KVRPath& path) {
  std::printf("  route: %.1f m, %.0f s\n", path._walkingDistance, path._travelTime);
  std::string levels;
  std::string last;
  for (const __KVRPathNode& node : path._nodes) {
    const std::string level = levelOf(node._location);
    // Neighbouring nodes on one level collapse into one entry, but a level entered again is listed
    // again: nodes on 1/0, 1/0, 1/1, 1/0 print "1/0 -> 1/1 -> 1/0".
    if (level == last) continue;
    levels += (levels.empty() ? "" : " -> ") + level;
    last = level;
  }
  std::printf("  levels (building/level): %s\n", levels.c_str());
  std::string portals;
  for (const __KVRPathNode& node : path._metroNodes) {
    if (!node.isPortal()) continue;
    portals += (portals.empty() ? "" : ", ") + node._portalInfo._name + " (" + node._portalInfo._typeCode + ", " +
               levelOf(node._location) + ")";
  }
  std::printf("  portals: %s\n", portals.empty() ? "none" : portals.c_str());
  std::printf("  directions:\n");
  for (const __KVRPathDirection& direction : path._directions) {
    std::printf("    %5.1f m  %s\n", direction._distance, direction._message.c_str());
  }
}

// Runs one visit in the given language and prints its events. The drain must come before the title
// is read and the route is asked for, otherwise either could still be in the previous language.
void walk(KVR::test::NavigationWalk& visitor, const std::string& language) {
  visitor.core()._userManager->setPreferredLanguage(language);
  // The point-of-interest translators hear of the language on the global queue, after the call returns.
  KVR::test::drainGlobalQueue();
  const auto destination = std::dynamic_pointer_cast<__KVRPoi>(visitor.poi("B1-P03"));
  if (!destination) {
    std::printf("  the point of interest B1-P03 is missing\n");
    return;
  }
  std::printf("-- Language \"%s\": to \"%s\" (B1-P03)\n", language.c_str(), destination->getTitle(true).c_str());
  const std::vector<KVR::test::NavigationEvent> events = visitor.navigateTo(destination);
  if (!visitor.session()) {
    std::printf("  no session could start\n");
    return;
  }
  std::printf("  session started at t = %.1f s\n", visitor.sessionStartTime());
  bool routeShown = false;
  std::string announced;
  for (const KVR::test::NavigationEvent& event : events) {
    // Only the first path event is printed. Later ones fail this test and match neither branch
    // below, so they pass silently.
    if (event.kind == KVR::test::NavigationEvent::Kind::Path && !routeShown) {
      printRoute(*event.path);
      routeShown = true;
    } else if (event.kind == KVR::test::NavigationEvent::Kind::State) {
      std::printf("  t = %5.1f s  state: %s\n", event.time, stateName(event.state));
    } else if (event.kind == KVR::test::NavigationEvent::Kind::Live && event.live._message != announced) {
      announced = event.live._message;
      // Adding 0.5 before the cast rounds to whole metres: 12.6 becomes 13. The temporary string
      // lives until printf returns, which keeps its c_str() valid.
      std::printf("  t = %5.1f s  \"%s\"%s\n", event.time, announced.c_str(),
                  event.live._shouldDisplayDistance
                      ? (" in " + std::to_string(static_cast<int>(event.live._distance + 0.5)) + " m").c_str()
                      : "");
    }
  }
}

}  // namespace

int main() {
  // Set before the visitor is built, so that its start-up log lines are already filtered out of
  // the printed walk.
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
  try {
    KVR::test::NavigationWalk visitor;
    std::printf("The visitor's locations follow the main walk (sim/walk-main.json), four a second; times in\n"
                "seconds from the walk's start.\n");
    // Both walks share one visitor, so the second switches the language of a core that has already
    // navigated once.
    walk(visitor, "en");
    walk(visitor, "fr");
  } catch (const std::exception& failure) {
    // Exceptions end the program with status 1; a destination or session that is absent just
    // prints its line inside walk().
    std::fprintf(stderr, "navigation demo: %s\n", failure.what());
    return 1;
  }
  return 0;
}
