// __KVRARAlignment: what the position manager needs of the alignment of an augmented-reality session's
// frame with the map. It hands in the camera poses and its calculated locations, and reads back the
// session's position and heading carried into the local plane and the map-to-session transform. The
// AR layer implements it; the core object hands the position manager the factory that makes one per
// building. Every operation may be called from any thread.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "configuration/configuration_section.h"
#include "foundation/matrix.h"
#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/random.h"
#include "foundation/time.h"
#include "geometry/bsp_tree.h"

class __KVRARAlignment {
 public:
  // The walls of each level, by level index, in the local plane.
  using BspTrees = std::unordered_map<int, std::shared_ptr<__KVRBspTree>>;

  // One camera pose in the session's horizontal plane.
  struct __KVRARPosition {
    double x = 0.0;          // metres
    double y = 0.0;          // metres
    double heading = 0.0;    // radians, mathematical
    double timestamp = 0.0;  // the session's frame time, seconds
  };

  // One library position in the local plane.
  struct __KVRKavlorPosition {
    double x = 0.0;  // metres east
    double y = 0.0;  // metres north
    int levelIndex = KVR::kUnsetInteger;
    int siteId = KVR::kUnsetInteger;
    int buildingId = KVR::kUnsetInteger;
    double accuracy = KVR::kUnsetCoordinate;         // metres
    double heading = KVR::kUnsetCoordinate;          // radians, mathematical; -999999 when unknown
    double headingAccuracy = KVR::kUnsetCoordinate;  // radians
    int headingAccuracyClass = 0;                    // 1 High, 0 Low
    __KVRTime::TimePoint timestamp;
    double time = 0.0;  // timestamp in seconds
  };

  virtual ~__KVRARAlignment() = default;

  virtual void addARPosition(const __KVRARPosition& position) = 0;
  virtual void addKavlorPosition(const __KVRKavlorPosition& position) = 0;

  // The last session position carried into the local plane; (-999999, -999999) before the first cycle.
  virtual __KVRPoint getCorrectedKavlorPosition() const = 0;
  // The last session heading carried into the local plane (mathematical, radians); -999999 before the
  // first cycle.
  virtual double getCorrectedKavlorHeading() const = 0;
  // The spread of the heading estimate, radians; -999999 before the first cycle.
  virtual double getHeadingSpread() const = 0;
  // Local plane to session plane, homogeneous 3 x 3; the identity before the first cycle.
  virtual __KVRMatrix getMapToArTransform() const = 0;
};

// Makes the alignment of one building: its "AugmentingReality" section, the walls of its levels and the
// random source; isTimerRunning false makes one whose cycles only run by hand (for tests).
using __KVRARAlignmentFactory = std::function<std::shared_ptr<__KVRARAlignment>(
    const std::shared_ptr<__KVRConfigurationSection>& configuration, const __KVRARAlignment::BspTrees& bspTrees,
    const __KVRRandom& random, bool isTimerRunning)>;
