/*
 * Turns a stream of beacon measurements into positions by keeping the latest measurement of each
 * beacon and weighing it by its age and distance. Feeds and map updates post copies to the queue,
 * while reset, start, stop and configuration changes wait for their task there, so the tick works
 * on the state without locks. A tick ages the history, settles the level, picks beacons of that
 * level, averages them and hands the result to the listener on the same queue. Regions and shifted
 * places are cached per beacon and must be dropped whenever the maps or settings behind them
 * change.
 */
#include "positioning/raw_position_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "configuration/bounded_item.h"
#include "foundation/angle.h"
#include "foundation/log.h"
#include "geometry/polygon_helper.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

// Tied to the step of kPi / 10 in getBeaconClusterRegion(): 20 steps make the full turn, so the
// two must change together.
constexpr int kCircleCorners = 20;
// Tied to the step of kPi / 20 in getEdgeShiftedPosition(): 20 lines cover half a turn, which is
// enough because each line is probed at both ends.
constexpr int kEdgeLines = 20;
using KVR::kPi;

using __KVRTime::isSet;
using __KVRTime::seconds;

// Far more beacons than a device hears at once.
constexpr long long kMostBeaconsToUse = 1000;

// The rank and the averaging weight of a beacon. A fresh one (weight 1) at distance 4 scores
// 0.0625, a half-aged one (0.5) at distance 2 scores 0.125 and counts double.
double score(const __KVRInternalBeaconData& beacon) { return beacon._weight / (beacon._distance * beacon._distance); }

std::chrono::microseconds periodOf(const __KVRConfigurationSection& configuration) {
  return KVR::boundedSecondsItem(configuration, Item::kRawPositionEngineCalculationPeriod, 1.0,
                                 KVR::kShortestTickSeconds, KVR::kLongestSettingSeconds);
}

// A one-dimensional filter for the level height. The starting variance of 100, a standard
// deviation of 10, marks the initial state as weak knowledge, and a B of 1 adds the control input
// unscaled.
__KVRKalmanFilter freshLevelFilter() {
  __KVRKalmanFilter filter(1, 1, 1);
  filter._B = __KVRMatrix(1, 1, {1.0});
  filter._P = __KVRMatrix(1, 1, {100.0});
  return filter;
}

// Differs from KVR::unsetRawPosition() in that it also carries the beacon type, so that even an
// empty result tells its source.
__KVRRawPosition unsetRawPosition(__KVRTime::TimePoint time) {
  __KVRRawPosition position;
  position._type = KVR::kBeaconRawPosition;
  position._timestamp = time;
  return position;
}

// Even-odd crossing test on one contour; fewer than three corners contain nothing.
bool contourContains(const std::vector<__KVRPoint>& contour, const __KVRPoint& point) {
  if (contour.size() < 3) return false;
  bool inside = false;
  // j trails i by one corner and starts at the last, which closes the contour.
  for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
    const __KVRPoint& a = contour[i];
    const __KVRPoint& b = contour[j];
    // The first comparison holds only when the two heights differ, so the division that follows
    // cannot be by zero. Its strict test on both ends also counts a corner level with the point
    // for one side only.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// The bounding box of a polygon's outer contour; its holes lie inside it.
struct Box {
  // Starts inverted, so that the first corner sets all four limits and the box of an empty contour
  // overlaps no finite box.
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
};

Box boxOf(const __KVRPolygon& polygon) {
  Box box;
  for (const __KVRPoint& corner : polygon.getOuterContour()) {
    box.minX = std::min(box.minX, corner.x);
    box.minY = std::min(box.minY, corner.y);
    box.maxX = std::max(box.maxX, corner.x);
    box.maxY = std::max(box.maxY, corner.y);
  }
  return box;
}

// Touching boxes count as overlapping, so that only boxes that are clearly apart skip the clipping.
bool overlapsAny(const Box& box, const std::vector<Box>& others) {
  for (const Box& other : others) {
    if (box.minX <= other.maxX && other.minX <= box.maxX && box.minY <= other.maxY && other.minY <= box.maxY) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The listener is not owned and is called without a null check, so it must be valid and outlive
// the ticks. Settings are read through the member, because the parameter has been moved from by
// then.
__KVRRawPositionEngine::__KVRRawPositionEngine(std::shared_ptr<__KVRConfigurationSection> configuration,
                                               __KVRRawPositionEngineListener* listener)
    : _configuration(std::move(configuration)),
      _listener(listener),
      _lastRawPosition(unsetRawPosition(__KVRTime::now())),
      _measurementHistoryTimespan(_configuration->get<double, __KVRFloat>(Item::kMeasurementHistoryTimespan, 8.0)),
      _levelFilter(freshLevelFilter()) {
  _measurementHistory.max_load_factor(1.0);
  _beaconRegionCache.max_load_factor(1.0);
  _edgeShiftCache.max_load_factor(1.0);
  _bspTrees.max_load_factor(1.0);
  _obstaclePolygons.max_load_factor(1.0);
  // Created last, since its callback works on the members set up above.
  _queue = std::make_unique<__KVRTimerDispatchQueue>("RawPositionEngineQueue", periodOf(*_configuration), false,
                                                     [this] { calculate(); });
}

// Queued tasks and the tick hold a bare this, so the queue has to stop before the members are
// destroyed.
__KVRRawPositionEngine::~__KVRRawPositionEngine() { _queue->stop(); }

// Also called from inside queue tasks by stop() and updateConfiguration(), and so relies on
// dispatchSync() running a nested call in place instead of waiting for the queue.
void __KVRRawPositionEngine::reset() {
  _queue->dispatchSync([this] { resetState(); });
}

void __KVRRawPositionEngine::resetCarryingLevel(int level) {
  _queue->dispatchSync([this, level] {
    // Saved first because resetState() clears it. Doing all three steps in one task keeps a tick
    // or a measurement from falling between the reset and the carried level.
    const double altitude = _latestAltitude;
    resetState();
    carryLevel(level, altitude);
  });
}

// Clears what was learnt from measurements, but keeps the maps, the configuration and the started
// flag. With the count and the first measurement time gone, the warm-up in calculate() begins
// again, and with the last position unset the next one is not held to the walking speed.
void __KVRRawPositionEngine::resetState() {
  const __KVRTime::TimePoint now = __KVRTime::now();
  _lastRawPosition = unsetRawPosition(now);
  _measurementCount = 0;
  _measurementHistory.clear();
  _chosenBeacons.clear();
  _beaconRegionCache.clear();
  _edgeShiftCache.clear();
  _currentLevel = KVR::kUnsetInteger;
  _floatLevel = KVR::kUnsetCoordinate;
  _levelFilter = freshLevelFilter();
  _latestAltitude = KVR::kUnsetCoordinate;
  _previousAltitude = KVR::kUnsetCoordinate;
  _lastLevelUpdateTime = {};
  _lastCalculationTime = {};
  _firstMeasurementTime = {};
  // The reset time is the one value here that getResetTime() reads from other threads, hence the
  // lock.
  std::lock_guard<std::mutex> lock(_resetTimeMutex);
  _resetTime = now;
}

void __KVRRawPositionEngine::start() {
  _queue->dispatchSync([this] {
    _isStarted = true;
    _queue->resumeTimer();
  });
}

// The flag falls before the reset, so that measurements still waiting in the queue are discarded
// and do not refill the cleared history.
void __KVRRawPositionEngine::stop() {
  _queue->dispatchSync([this] {
    _isStarted = false;
    _queue->pauseTimer();
    reset();
  });
}

void __KVRRawPositionEngine::updateConfiguration(
    const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  _queue->dispatchSync([this, configuration] {
    // The new settings must be in place before periodOf() reads the timer period from them.
    _configuration = configuration;
    reset();
    _queue->setTimerPeriod(periodOf(*_configuration));
  });
}

void __KVRRawPositionEngine::feedBeaconData(const __KVRInternalBeaconData& data) {
  _queue->dispatchAsync([this, data] {
    if (!_isStarted) return;
    // A newer measurement replaces the earlier one of the same beacon, while the count below goes
    // on rising: 3 beacons heard 4 times each give 3 entries but a count of 12, enough for the
    // default requirement of 10.
    _measurementHistory[__KVRBeaconIdentity::of(data)] = data;
    ++_measurementCount;
    if (!isSet(_firstMeasurementTime)) _firstMeasurementTime = data.getTimestamp();
  });
}

void __KVRRawPositionEngine::onAltitudeChanged(const __KVRBarometerData& data) {
  _queue->dispatchAsync([this, data] {
    if (!_isStarted) return;
    // An unset altitude is ignored, so the last known one stays in use.
    if (data._altitude != KVR::kUnsetCoordinate) _latestAltitude = data._altitude;
  });
}

void __KVRRawPositionEngine::updatePolygons(const std::unordered_map<int, __KVRMultiPolygon>& polygons) {
  _queue->dispatchAsync([this, polygons] {
    _obstaclePolygons = polygons;
    // Cluster regions are computed from polygons and trees together, so an update of either must
    // drop them, or beacons would go on using the old walls.
    _edgeShiftCache.clear();
    _beaconRegionCache.clear();
  });
}

void __KVRRawPositionEngine::updateBspTrees(const std::unordered_map<int, std::shared_ptr<__KVRBspTree>>& trees) {
  _queue->dispatchAsync([this, trees] {
    _bspTrees = trees;
    _edgeShiftCache.clear();
    _beaconRegionCache.clear();
  });
}

__KVRTime::TimePoint __KVRRawPositionEngine::getResetTime() const {
  std::lock_guard<std::mutex> lock(_resetTimeMutex);
  return _resetTime;
}

void __KVRRawPositionEngine::calculate() {
  const __KVRConfigurationSection& configuration = *_configuration;
  const __KVRTime::TimePoint now = __KVRTime::now();
  // Set before the early return and used later as the timestamp of the position and as the
  // reference for a single beacon's age.
  _lastCalculationTime = now;
  const double elapsed = isSet(_firstMeasurementTime) ? seconds(now - _firstMeasurementTime) : 0.0;
  const long long required =
      configuration.get<long long, __KVRInteger>(Item::kRequiredMeasurementsForPositionReporting, 10);
  const double warmup = configuration.get<double, __KVRFloat>(Item::kRequiredDurationBeforeInitialRawPosition, 2.0);
  // Both conditions must hold before the listener hears anything: with the defaults, 10
  // measurements within 1.5 s still wait until 2 s have passed since the first.
  if (_measurementCount < required || warmup > elapsed) return;

  for (auto entry = _measurementHistory.begin(); entry != _measurementHistory.end();) {
    const double age = seconds(now - entry->second.getTimestamp());
    // The weight falls linearly to zero over the timespan: with 8 s, an age of 2 s gives 0.75 and
    // an age of 8 s gives 0, which removes the entry. erase() returns the next entry, so the loop
    // itself does not advance.
    entry->second._weight = std::max(0.0, 1.0 - age / _measurementHistoryTimespan);
    entry = entry->second._weight <= 0 ? _measurementHistory.erase(entry) : std::next(entry);
  }
  // Has to precede the choice of candidates, which compares each beacon with _currentLevel.
  if (!_measurementHistory.empty()) calculateLevel();

  std::vector<__KVRInternalBeaconData> candidates;
  for (const auto& entry : _measurementHistory) {
    if (entry.second._levelIndex == _currentLevel) candidates.push_back(entry.second);
  }
  _chosenBeacons.clear();
  if (!candidates.empty()) {
    const long long count =
        configuration.get<long long, __KVRInteger>(Item::kNumberOfNearestBeaconsToUse, KVR::kUnsetInteger);
    if (configuration.get<bool, __KVRBoolean>(Item::kIsBeaconClusteringEnabled, false)) {
      chooseByClusters(candidates);
    } else if (count != KVR::kUnsetInteger) {
      // Clamped before the cast, so that a huge setting fits an int and a negative one becomes 0;
      // chooseByFixedCount() would turn a negative count into a very large size_t.
      chooseByFixedCount(candidates, static_cast<int>(std::clamp<long long>(count, 0, 1 << 30)));
    } else {
      chooseByAutomaticCount(candidates);
    }
  }

  __KVRRawPosition position = positionOfChosenBeacons();
  // Compares with _lastRawPosition and so must come before the assignment below. The limited
  // position then becomes the reference of the next tick.
  limitSpeed(position);
  _lastRawPosition = position;
  // Reached even when no beacon was chosen; the listener then receives an unset position and an
  // empty list.
  _listener->onRawPositionEngineCalculatedPosition(_lastRawPosition);
  _listener->onRawPositionEngineChoseBeacons(_chosenBeacons);
}

// A count below 1 chooses no beacon.
void __KVRRawPositionEngine::chooseByFixedCount(std::vector<__KVRInternalBeaconData>& candidates, int count) {
  const size_t n = std::min(static_cast<size_t>(count), candidates.size());
  // Orders just the n best at the front, which is all that is copied.
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n), candidates.end(),
                    [](const auto& a, const auto& b) { return score(a) > score(b); });
  _chosenBeacons.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n));
}

// Weighs many beacons against good ones: a group of the best beacons is valued at its size times
// its lowest score, divided by the total. Scores 1, 4 and 5 give 0.3 for all three, 0.8 for the
// best two and 0.5 for the best alone, so 4 and 5 are chosen.
void __KVRRawPositionEngine::chooseByAutomaticCount(std::vector<__KVRInternalBeaconData>& candidates) {
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return score(a) < score(b); });
  double total = 0;
  for (const auto& candidate : candidates) total += score(candidate);
  const long long maximum =
      KVR::boundedIntegerItem(*_configuration, Item::kMaximumNumberOfNearestBeaconsToUse, 5, 0, kMostBeaconsToUse);
  const long long n = static_cast<long long>(candidates.size());
  long long chosen = -1;
  double bestScore = 0;
  // In ascending order each group runs from i to the end, so the start bounds its size: 8
  // candidates and a maximum of 5 begin at index 3.
  for (long long i = std::max(0LL, n - maximum); i < n; ++i) {
    const double value = static_cast<double>(n - i) * score(candidates[static_cast<size_t>(i)]) / total;
    // Zero over zero or infinity over infinity cannot be ranked. If no group has a usable value,
    // chosen stays -1 and all candidates are taken.
    if (std::isnan(value)) continue;
    // On equal values the later start wins, which means the smaller group.
    if (chosen < 0 || value >= bestScore) {
      chosen = i;
      bestScore = value;
    }
  }
  _chosenBeacons.assign(candidates.begin() + (chosen < 0 ? 0 : chosen), candidates.end());
}

// Each separate area of a beacon's region is tried as the seed of a cluster. Its members are the
// beacons whose regions meet that area, though they need not meet each other, and the cluster with
// the highest summed score is chosen. Without any area nothing is chosen.
void __KVRRawPositionEngine::chooseByClusters(const std::vector<__KVRInternalBeaconData>& candidates) {
  const double radius = _configuration->get<double, __KVRFloat>(Item::kBeaconClusterRadius, 15.0);
  std::vector<__KVRMultiPolygon> regions;
  std::vector<std::vector<Box>> regionBoxes;
  std::vector<__KVRMultiPolygon> areas;
  std::vector<Box> areaBoxes;
  regions.reserve(candidates.size());
  for (const auto& candidate : candidates) {
    regions.push_back(getBeaconClusterRegion(candidate, radius));
    regionBoxes.emplace_back();
    for (const auto& polygon : regions.back().getPolygons()) {
      areas.emplace_back(std::vector<__KVRPolygon>{polygon});
      areaBoxes.push_back(boxOf(polygon));
      regionBoxes.back().push_back(areaBoxes.back());
    }
  }
  double bestScore = -1;
  std::vector<size_t> best;
  for (size_t a = 0; a < areas.size(); ++a) {
    std::vector<size_t> members;
    double clusterScore = 0;
    for (size_t c = 0; c < candidates.size(); ++c) {
      // Clipping is the cost of a tick; apart boxes cannot intersect.
      if (!overlapsAny(areaBoxes[a], regionBoxes[c])) continue;
      if (__KVRPolygonHelper::getIntersection(areas[a], regions[c]).empty()) continue;
      members.push_back(c);
      clusterScore += score(candidates[c]);
    }
    // The strict comparison keeps the earliest area on equal scores.
    if (!members.empty() && clusterScore > bestScore) {
      bestScore = clusterScore;
      best = std::move(members);
    }
  }
  // Appends, and so depends on calculate() having cleared the list.
  for (size_t member : best) _chosenBeacons.push_back(candidates[member]);
}

__KVRRawPosition __KVRRawPositionEngine::positionOfChosenBeacons() {
  __KVRRawPosition position = unsetRawPosition(_lastCalculationTime);
  if (_chosenBeacons.empty()) return position;
  position._levelIndex = _currentLevel;
  if (_chosenBeacons.size() == 1) {
    const __KVRInternalBeaconData& beacon = _chosenBeacons.front();
    const double speed = _configuration->get<double, __KVRFloat>(Item::kTypicalWalkingSpeed, 1.0);
    position._x = beacon._x;
    position._y = beacon._y;
    // The user may have walked on since the measurement: at 1 m/s, one 2 s old at distance 3 gives
    // an accuracy of 5.
    position._accuracy = speed * seconds(_lastCalculationTime - beacon.getTimestamp()) + beacon._distance;
    return position;
  }
  const bool shift = _configuration->get<bool, __KVRBoolean>(Item::kIsEdgeCorrectionEnabled, false);
  std::vector<__KVRPoint> points;
  double total = 0, x = 0, y = 0;
  for (const auto& beacon : _chosenBeacons) {
    points.push_back(shift ? getEdgeShiftedPosition(beacon) : __KVRPoint{beacon._x, beacon._y});
    const double s = score(beacon);
    total += s;
    x += s * points.back().x;
    y += s * points.back().y;
  }
  if (total > 0) {
    position._x = x / total;
    position._y = y / total;
  }
  // Leaves the coordinates unset and avoids dividing by a zero total below.
  if (total == 0) return position;
  // Two fresh beacons, at x = 0 with distance 2 and at x = 5 with distance 1, score 0.25 and 1 and
  // average to x = 4. The spread is 0.25 * 16 + 1 * 1 = 5, over 1.25 that is 4, whose root is 2;
  // the weighted distance is 1.5 / 1.25 = 1.2, so the accuracy is 2.
  double spread = 0;
  double away = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double dx = points[i].x - position._x, dy = points[i].y - position._y;
    spread += score(_chosenBeacons[i]) * (dx * dx + dy * dy);
    away += score(_chosenBeacons[i]) * _chosenBeacons[i]._distance;
  }
  // Beacons heard on one side only lie close together, and their spread alone would claim the user is
  // nearer than they are estimated to be; fusion weighs the position by this accuracy. Their distances
  // are weighed as their places are: the nearest alone is the lowest of several faded estimates.
  position._accuracy = std::max(std::sqrt(spread / total), away / total);
  return position;
}

// Shortens a step that is too long and keeps its direction: 6 m in a period of 1 s against a
// maximum of 3 m/s gives a ratio of 2 and a step of 3 m. The first position after a reset and a
// change of level pass unchanged.
void __KVRRawPositionEngine::limitSpeed(__KVRRawPosition& position) const {
  const __KVRRawPosition& previous = _lastRawPosition;
  if (!previous.isValid() || !position.isValid() || previous._levelIndex != position._levelIndex) return;
  const double period = _configuration->get<double, __KVRFloat>(Item::kRawPositionEngineCalculationPeriod, 1.0);
  const double maximum = _configuration->get<double, __KVRFloat>(Item::kMaxWalkingSpeed, 3.0);
  const double dx = position._x - previous._x, dy = position._y - previous._y;
  const double ratio = std::hypot(dx / period, dy / period) / maximum;
  if (ratio > 1) {
    position._x = previous._x + dx / ratio;
    position._y = previous._y + dy / ratio;
  }
}

// The part of the circle around a beacon that its obstacles leave connected to it. The cache key
// holds neither radius nor level: candidates belong to the current level, and a new configuration
// resets the cache.
__KVRMultiPolygon __KVRRawPositionEngine::getBeaconClusterRegion(const __KVRInternalBeaconData& beacon, double radius) {
  const __KVRBeaconIdentity identity = __KVRBeaconIdentity::of(beacon);
  const auto cached = _beaconRegionCache.find(identity);
  if (cached != _beaconRegionCache.end()) return cached->second;

  std::vector<__KVRPoint> corners;
  for (int j = 0; j < kCircleCorners; ++j) {
    const double a = j * kPi / 10;
    corners.push_back({beacon._x + radius * std::cos(a), beacon._y - radius * std::sin(a)});
  }
  const __KVRMultiPolygon circle(std::vector<__KVRPolygon>{__KVRPolygon(corners, {})});
  const auto obstaclesOfLevel = _obstaclePolygons.find(_currentLevel);
  const __KVRMultiPolygon obstacles =
      obstaclesOfLevel == _obstaclePolygons.end() ? __KVRMultiPolygon() : obstaclesOfLevel->second;
  const __KVRPoint position{beacon._x, beacon._y};
  const auto tree = _bspTrees.find(_currentLevel);
  const bool insideObstacle = tree != _bspTrees.end() && tree->second && tree->second->isPointInside(position);

  // A clipping failure is logged by the polygon operations and gives an empty difference.
  const __KVRMultiPolygon difference = __KVRPolygonHelper::getDifference(circle, obstacles);
  __KVRMultiPolygon region;
  for (const auto& polygon : difference.getPolygons()) {
    // In free space just the piece around the beacon counts, so a room cut off by a wall does not
    // join the cluster. A beacon inside an obstacle lies in none of the pieces, so it takes them
    // all, and the step below adds the covered part of the circle.
    if (insideObstacle || contourContains(polygon.getOuterContour(), position)) region.addPolygon(polygon);
  }
  if (insideObstacle) {
    const __KVRMultiPolygon inside = __KVRPolygonHelper::getIntersection(circle, obstacles);
    for (const auto& polygon : inside.getPolygons()) region.addPolygon(polygon);
  }
  return _beaconRegionCache.emplace(identity, region).first->second;
}

__KVRPoint __KVRRawPositionEngine::getEdgeShiftedPosition(const __KVRInternalBeaconData& beacon) {
  const __KVRBeaconIdentity identity = __KVRBeaconIdentity::of(beacon);
  const auto cached = _edgeShiftCache.find(identity);
  if (cached != _edgeShiftCache.end()) return cached->second;

  const double reach = _configuration->get<double, __KVRFloat>(Item::kObstacleSearchRadiusForEdgeCorrection, 10.0);
  // Kept 0.1 below the reach so that the divisor of the ratio stays positive. The defaults 10 and
  // 3 give 13 / 7, about 1.857.
  const double pull =
      std::min(_configuration->get<double, __KVRFloat>(Item::kPullDistanceForEdgeCorrection, 3.0), reach - 0.1);
  const double ratio = (reach + pull) / (reach - pull);
  const auto found = _bspTrees.find(_currentLevel);
  const __KVRBspTree* tree = found == _bspTrees.end() ? nullptr : found->second.get();
  const __KVRPoint p{beacon._x, beacon._y};
  double shiftX = 0, shiftY = 0;
  int count = 0;
  // Without a tree for the level no line is probed, and the beacon keeps its place.
  for (int i = 0; i < kEdgeLines && tree; ++i) {
    const double t = i * kPi / 20;
    const double ux = reach * std::cos(t), uy = reach * std::sin(t);
    const bool inA = tree->isPointInside({p.x + ux, p.y + uy});
    const bool inB = tree->isPointInside({p.x - ux, p.y - uy});
    // Ends that are both inside or both outside show no side to lean to, and the line is left out
    // of the average.
    if (inA == inB) continue;
    const double wA = inA ? ratio : 1, wB = inB ? ratio : 1;
    // Works out as pull over reach: (1.857 - 1) / (1.857 + 1) = 0.3, which over a reach of 10
    // moves the beacon 3 towards the end inside the obstacle. The average over lines in different
    // directions is shorter.
    const double share = (wA - wB) / (wA + wB);
    shiftX += share * ux;
    shiftY += share * uy;
    ++count;
  }
  const __KVRPoint shifted = count == 0 ? p : __KVRPoint{p.x + shiftX / count, p.y + shiftY / count};
  _edgeShiftCache.emplace(identity, shifted);
  KVR_LOG_VERBOSE("Beacon position shifted [(x: %f, y: %f) -> (x: %f, y: %f)]", p.x, p.y, shifted.x, shifted.y);
  return shifted;
}
