/*
 * Simulates which beacon advertisements a phone receives along a recorded walk. The loaders turn
 * JSON files into transmitters and material losses; sightings() then steps through the advertising
 * times of each transmitter, looks up the walker's true position, and adds device offset,
 * shadowing and fading to meanSignal(), which is path loss less walls, slabs, body and cabin. A
 * detection draw decides whether the packet is heard, and the survivors are merged in time order.
 * Random draws come from separate streams of one seed, so equal inputs give equal results.
 */
#include "beacon_radio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/random.h"

namespace KVR::test {

namespace {

constexpr double kHandHeight = 1.2;  // m above the floor
// Keeps the logarithm in meanSignal() finite when phone and beacon coincide, and caps the gain
// near a beacon at about 3 dB times the path loss exponent.
constexpr double kMinimumDistance = 0.5;

// An unreadable file throws here and malformed JSON throws from parse(), so a bad fixture stops
// the test instead of yielding an empty radio.
nlohmann::json readDocument(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  return nlohmann::json::parse(file);
}

// Independent sequences of one seed, one per kind of draw, so that changing one deviation leaves the
// other draws as they were.
__KVRRandom stream(uint32_t seed, uint32_t kind) { return __KVRRandom(seed * 2654435761u + kind * 40503u + 1u); }

}  // namespace

double RadioMaterials::lossOf(const std::string& typeCode) const {
  for (const auto& [code, loss] : obstacleLoss) {
    if (code == typeCode) return loss;
  }
  // A type without an entry lets the signal through unweakened.
  return 0;
}

std::vector<Transmitter> BeaconRadio::loadTransmitters(const std::string& path) {
  std::vector<Transmitter> transmitters;
  for (const auto& entry : readDocument(path)) {
    // Filled by position, so this order must match the fields of Transmitter. A missing key throws
    // from at().
    transmitters.push_back({entry.at("eid").get<std::string>(), entry.at("building").get<int>(),
                            entry.at("level").get<int>(), entry.at("x").get<double>(), entry.at("y").get<double>(),
                            entry.at("mountHeight").get<double>(),
                            __KVRUuid::fromString(entry.at("uuid").get<std::string>()),
                            entry.at("major").get<uint16_t>(), entry.at("minor").get<uint16_t>(),
                            entry.at("txPower").get<double>(), entry.at("transmitting").get<bool>()});
  }
  return transmitters;
}

RadioMaterials BeaconRadio::loadMaterials(const std::string& path) {
  const nlohmann::json document = readDocument(path);
  RadioMaterials materials;
  // Milliseconds in the file, seconds from here on: 100 becomes 0.1.
  materials.advertisingInterval = document.at("advertisingIntervalMs").get<double>() / 1000;
  materials.intervalJitter = document.at("intervalJitter").get<double>();
  materials.pathLossExponent = document.at("pathLossExponent").get<double>();
  for (const auto& [code, loss] : document.at("obstacleLossDb").items()) {
    materials.obstacleLoss.emplace_back(code, loss.get<double>());
  }
  materials.slabLoss = document.at("slabLossDb").get<double>();
  materials.cabinLoss = document.at("cabinLossDb").get<double>();
  materials.bodyLoss = document.at("bodyLossDb").get<double>();
  materials.shadowingSigma = document.at("shadowingSigmaDb").get<double>();
  materials.shadowingCorrelation = document.at("shadowingCorrelationM").get<double>();
  materials.fadingSigma = document.at("fadingSigmaDb").get<double>();
  for (const auto& entry : document.at("openVoids")) {
    const auto& rect = entry.at("rect");
    materials.openVoids.push_back({entry.at("building").get<int>(), entry.at("level").get<int>(),
                                   rect.at(0).get<double>(), rect.at(1).get<double>(), rect.at(2).get<double>(),
                                   rect.at(3).get<double>()});
  }
  return materials;
}

// Keeps the plan by address, so the plan must outlive this object; transmitters and materials are
// owned.
BeaconRadio::BeaconRadio(const SitePlan& plan, std::vector<Transmitter> transmitters, RadioMaterials materials)
    : _plan(&plan), _transmitters(std::move(transmitters)), _materials(std::move(materials)) {}

double BeaconRadio::beaconAltitude(const Transmitter& transmitter) const {
  return _plan->floorAltitude(transmitter.building, transmitter.level) + transmitter.mountHeight;
}

// Works in plan view. Obstacles on the receiver's level count, and those on the beacon's level
// only when it is in another building: from building 101 level 0 to 102 level 1 both levels count,
// but to 101 level 2 just level 0 does. An obstacle adds its loss once, however many of its edges
// the line crosses.
double BeaconRadio::wallLoss(const Transmitter& transmitter, const TruthRecord& receiver) const {
  const __KVRPoint from{receiver.x, receiver.y}, to{transmitter.x, transmitter.y};
  const bool otherBuilding = transmitter.building != receiver.building;
  double loss = 0;
  for (const PlanObstacle& obstacle : _plan->obstacles()) {
    const bool receiversLevel = obstacle.building == receiver.building && obstacle.level == receiver.level;
    const bool beaconsLevel =
        otherBuilding && obstacle.building == transmitter.building && obstacle.level == transmitter.level;
    if ((receiversLevel || beaconsLevel) && segmentCrossesRing(from, to, obstacle.ring)) {
      loss += _materials.lossOf(obstacle.typeCode);
    }
  }
  return loss;
}

double BeaconRadio::slabLoss(const Transmitter& transmitter, const TruthRecord& receiver) const {
  const double low = receiver.altitude + kHandHeight, high = beaconAltitude(transmitter);
  double loss = 0;
  for (const PlanBuilding& building : _plan->buildings()) {
    for (int level : building.levels) {
      // The lowest floor has no storey of this building beneath it, so it is not a slab between
      // two levels.
      if (level == *std::min_element(building.levels.begin(), building.levels.end())) continue;
      const double slab = _plan->floorAltitude(building.id, level);
      // Only slabs strictly between phone and beacon count. This also skips everything when both
      // heights are equal, which keeps the division below from being by zero.
      if (slab <= std::min(low, high) || slab >= std::max(low, high)) continue;
      // Where the straight line passes the slab's height.
      const double t = (slab - low) / (high - low);
      // With the phone at 1.2 m, the beacon at 6.2 m and a slab at 3.7 m, t is 0.5 and the
      // crossing lies midway between them in plan.
      const __KVRPoint at{receiver.x + t * (transmitter.x - receiver.x), receiver.y + t * (transmitter.y - receiver.y)};
      if (!ringContains(building.outline, at)) continue;
      // The crossing must lie strictly inside the void; on its edge the slab still counts.
      const bool open = std::any_of(_materials.openVoids.begin(), _materials.openVoids.end(), [&](const auto& v) {
        return v.building == building.id && v.level == level && at.x > v.x0 && at.x < v.x1 && at.y > v.y0 &&
               at.y < v.y1;
      });
      if (!open) loss += _materials.slabLoss;
    }
  }
  return loss;
}

// Nothing when facing the beacon, half the loss side-on, all of it with the back turned. The
// heading must be in radians, counterclockwise from the x axis like atan2; the cosine makes
// wrapping unnecessary.
double BeaconRadio::bodyLoss(const Transmitter& transmitter, const TruthRecord& receiver) const {
  const double towards = std::atan2(transmitter.y - receiver.y, transmitter.x - receiver.x);
  return _materials.bodyLoss * (1 - std::cos(receiver.heading - towards)) / 2;
}

// txPower acts as the level at 1 m, where the logarithm is zero. With an exponent of 2, 10 m costs
// 20 dB before the other losses.
double BeaconRadio::meanSignal(const Transmitter& transmitter, const TruthRecord& receiver) const {
  const double dz = beaconAltitude(transmitter) - (receiver.altitude + kHandHeight);
  const double d = std::max(kMinimumDistance, std::sqrt(std::pow(transmitter.x - receiver.x, 2) +
                                                            std::pow(transmitter.y - receiver.y, 2) + dz * dz));
  const double cabin = receiver.isCabinClosed ? _materials.cabinLoss : 0.0;
  return transmitter.txPower - 10 * _materials.pathLossExponent * std::log10(d) - wallLoss(transmitter, receiver) -
         slabLoss(transmitter, receiver) - bodyLoss(transmitter, receiver) - cabin;
}

// The ramp joins its neighbours without a jump: 0.3 at -98, 0.625 at -91.5, 0.95 at -85. Even a
// strong packet can be missed, and below -100 nothing is heard.
double BeaconRadio::detectionProbability(double rssi) {
  if (rssi >= -85) return 0.95;
  if (rssi >= -98) return 0.3 + 0.65 * (rssi + 98) / 13;
  if (rssi >= -100) return 0.3;
  return 0;
}

int32_t BeaconRadio::reportedSignal(double rssi) {
  // Rounds to the nearest whole value, halves away from zero (-67.5 gives -68), and keeps the
  // result negative.
  return static_cast<int32_t>(std::clamp(std::lround(rssi), -126L, -1L));
}

std::vector<__KVRRawBeaconData> BeaconRadio::sightings(const std::vector<TruthRecord>& truth,
                                                       const RadioOptions& options) const {
  std::vector<__KVRRawBeaconData> result;
  if (truth.empty()) return result;
  // A requested total is split by variance: with shadowing 3 and total 5, fading gets 4. A total
  // below the shadowing leaves fading at 0 and does not reduce the shadowing.
  const double fadingSigma = options.totalSigma > 0
                                 ? std::sqrt(std::max(0.0, options.totalSigma * options.totalSigma -
                                                               _materials.shadowingSigma * _materials.shadowingSigma))
                                 : _materials.fadingSigma;
  __KVRRandom offsets = stream(options.seed, 1), schedule = stream(options.seed, 2);
  __KVRRandom shadowing = stream(options.seed, 3), fading = stream(options.seed, 4), detection = stream(options.seed, 5);
  const double duration = static_cast<double>((truth.back().time - truth.front().time).count()) / 1e6;
  const double tick = SyntheticWalk::kTick;
  for (const Transmitter& transmitter : _transmitters) {
    // Drawn before the transmitting check, so switching a beacon off leaves the device offsets of
    // later ones unchanged.
    const double offset = _materials.deviceSpread * offsets.normal();
    double shadow = _materials.shadowingSigma * shadowing.normal();
    double shadowDistance = 0;
    if (!transmitter.isTransmitting) continue;
    // The first packet falls at a random point of the first interval, so beacons do not send in
    // step. Jitter 0.1 on 0.1 s gives gaps of 0.09 to 0.11 s; it must stay below 1 for time to
    // advance.
    for (double t = _materials.advertisingInterval * schedule.uniform(); t <= duration;
         t += _materials.advertisingInterval * (1 + _materials.intervalJitter * (2 * schedule.uniform() - 1))) {
      // Assumes truth records one tick apart; the minimum guards against rounding past the last.
      const auto index = std::min(truth.size() - 1, static_cast<std::size_t>(std::lround(t / tick)));
      const TruthRecord& receiver = truth[index];
      // Shadowing changes with distance walked, not time: standing still gives rho 1 and the same
      // value, and one correlation length gives about 0.37. The square root below keeps the spread
      // constant. Distance must not decrease, or rho would exceed 1.
      const double rho = std::exp(-(receiver.distance - shadowDistance) / _materials.shadowingCorrelation);
      shadow = rho * shadow + std::sqrt(1 - rho * rho) * _materials.shadowingSigma * shadowing.normal();
      shadowDistance = receiver.distance;
      const double noise = shadow + fadingSigma * fading.normal();
      const double rssi = meanSignal(transmitter, receiver) + offset + (options.isPerfect ? 0.0 : noise);
      // Drawn even in perfect mode, so both modes consume the same random numbers.
      const double heard = detection.uniform();
      // Perfect mode drops the noise and the chance of a miss, but keeps the device offset and the
      // cutoff below -100.
      if (options.isPerfect ? detectionProbability(rssi) <= 0 : heard >= detectionProbability(rssi)) continue;
      // Rounded to whole milliseconds, in microseconds: 0.12345 s becomes 123000.
      const auto stamp = truth.front().time + __KVRTime::Duration(std::llround(t * 1000) * 1000);
      result.emplace_back(stamp, BeaconSourceAndroid, transmitter.major, transmitter.minor, transmitter.uuid,
                          reportedSignal(rssi), __KVRRawBeaconData::AdvertisementData{});
    }
  }
  // The loop yields one beacon after another, so the packets are interleaved here; equal
  // timestamps keep the order of the transmitters.
  std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
    return a.getTimestamp() < b.getTimestamp();
  });
  return result;
}

}  // namespace KVR::test
