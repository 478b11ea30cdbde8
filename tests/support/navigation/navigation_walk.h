// A visitor navigating the sample site's main walk: the core object over the site's offline package
// (content loaded, the managers that routing and positioning follow and the path manager started),
// and the visitor's locations handed to the path manager as the position manager hands calculated
// locations, with one path manager tick per period: the walk's truth on a fake clock, or what a
// position manager calculates from the streams of a seed. The session to the destination starts with
// the first indoor location; what the session advertises is kept with the walk time it came at.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beacon_radio.h"
#include "core/kavlor.h"
#include "geometry/calculated_location.h"
#include "sample_walk.h"
#include "session_recorder.h"
#include "site_plan.h"
#include "temp_dir.h"

class __KVRPathSession;

namespace KVR::test {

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
  // The same on the locations a position manager of its own calculates from the walk's streams of the
  // seed (radio, motion, altitude and satellite models), on the library's clock from the given start.
  std::vector<NavigationEvent> navigateOnPositions(const std::shared_ptr<__KVRLocationAware>& destination,
                                                   uint32_t seed, __KVRTime::TimePoint start);
  // The session of the last navigation, null before the first indoor location.
  const std::shared_ptr<__KVRPathSession>& session() const { return _session; }
  double sessionStartTime() const { return _sessionStartTime; }

 private:
  TempDir _files;
  std::shared_ptr<__Kavlor> _core;
  SitePlan _plan;
  SampleWalk _walk;
  BeaconRadio _radio;
  std::vector<TruthRecord> _truth;
  std::shared_ptr<__KVRPathSession> _session;
  double _sessionStartTime = -1;
};

}  // namespace KVR::test
