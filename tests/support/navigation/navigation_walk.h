// A visitor navigating the sample site's main walk: the core object over the site's offline package
// (content loaded, the managers that routing follows and the path manager started), and the walk's
// truth handed to the path manager as the position manager hands calculated locations, on a fake
// clock, with one path manager tick per period. The session to the destination starts with the first
// indoor location; what the session advertises is kept with the walk time it came at.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/kavlor.h"
#include "fake_clock.h"
#include "geometry/calculated_location.h"
#include "pathfinding/live_direction.h"
#include "pathfinding/path_session_state.h"
#include "sample_walk.h"
#include "site_plan.h"
#include "temp_dir.h"

class __KVRPath;
class __KVRPathSession;

namespace KVR::test {

struct NavigationEvent {
  enum class Kind { State, Path, Live };
  double time;  // s from the start of the walk
  Kind kind;
  __KVRPathSessionState state;
  std::shared_ptr<__KVRPath> path;
  __KVRLiveDirection live;
};

class NavigationWalk {
 public:
  // Replaces the visitor's location at a walk time, or leaves it (nullopt).
  using Detour = std::function<std::optional<__KVRCalculatedLocation>(double time, const __KVRCalculatedLocation&)>;

  // Throws std::runtime_error when the site's content does not load.
  NavigationWalk();
  ~NavigationWalk();
  NavigationWalk(const NavigationWalk&) = delete;
  NavigationWalk& operator=(const NavigationWalk&) = delete;

  __Kavlor& core() { return *_core; }
  const SitePlan& plan() const { return _plan; }
  const std::vector<TruthRecord>& truth() const { return _truth; }
  // The point of interest of the external identifier on the sample site, or null.
  std::shared_ptr<__KVRLocationAware> poi(const std::string& eid) const;
  // The location a well-placed position manager reports at the truth sample: on the skybridge the
  // level of the building nearer by.
  __KVRCalculatedLocation locationAt(const TruthRecord& sample) const;

  // Plays the walk to its end, or until the session is final; returns what the session advertised.
  std::vector<NavigationEvent> navigateTo(const std::shared_ptr<__KVRLocationAware>& destination,
                                          const Detour& detour = {});
  // The session of the last navigation, null before the first indoor location.
  const std::shared_ptr<__KVRPathSession>& session() const { return _session; }
  double sessionStartTime() const { return _sessionStartTime; }

 private:
  TempDir _files;
  std::shared_ptr<__Kavlor> _core;
  SitePlan _plan;
  SampleWalk _walk;
  std::vector<TruthRecord> _truth;
  std::shared_ptr<__KVRPathSession> _session;
  double _sessionStartTime = -1;
};

}  // namespace KVR::test
