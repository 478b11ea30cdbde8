#include "sensor_streams.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/random.h"
#include "site_plan.h"

namespace KVR::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.80665;  // m/s^2
constexpr double kDegree = kPi / 180;
constexpr double kPitch = 20 * kDegree;
constexpr double kPitchSwing = 2 * kDegree;
constexpr double kRollSwing = 1.5 * kDegree;
constexpr double kDeclination = 3 * kDegree;
constexpr double kHandHeight = 1.2;  // m above the floor
const __KVRTime::Duration kMotionPeriod{20000};
const __KVRTime::Duration kAltitudePeriod{40000};

struct Vec {
  double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The device's axes in world (east, north, up) coordinates.
struct Axes {
  Vec x, y, z;
  Vec read(Vec world) const { return {dot(world, x), dot(world, y), dot(world, z)}; }
};

Axes deviceAxes(const WalkTruth& t) {
  const double pitch = kPitch + kPitchSwing * t.gaitAmplitude * std::sin(2 * kPi * t.gaitPhase);
  const double roll = kRollSwing * t.gaitAmplitude * std::sin(kPi * t.gaitPhase);
  const Vec forward{std::cos(t.heading), std::sin(t.heading), 0};
  const Vec up{0, 0, 1};
  const Vec y = std::cos(pitch) * forward + std::sin(pitch) * up;
  const Vec z0 = -std::sin(pitch) * forward + std::cos(pitch) * up;
  const Vec x0 = cross(y, z0);
  // Roll turns x and z about the top edge.
  return {std::cos(roll) * x0 + (-std::sin(roll)) * z0, y, std::sin(roll) * x0 + std::cos(roll) * z0};
}

// The body rate that carries the axes of one sample into those of another, in device axes: the
// skew part of before^T after over the time between them.
Vec bodyRate(const Axes& before, const Axes& after, double seconds) {
  // Entries of before^T after: the relative rotation in the device frame.
  const double m21 = dot(before.z, after.y), m12 = dot(before.y, after.z);
  const double m02 = dot(before.x, after.z), m20 = dot(before.z, after.x);
  const double m10 = dot(before.y, after.x), m01 = dot(before.x, after.y);
  return {(m21 - m12) / (2 * seconds), (m02 - m20) / (2 * seconds), (m10 - m01) / (2 * seconds)};
}

// The walker's bounce: vertical at the gait's frequency, a forward surge and a sideways sway.
Vec gaitAcceleration(const WalkTruth& t) {
  if (t.gaitAmplitude <= 0) return {0, 0, 0};
  const double vertical = t.motion == MotionKind::Stairs ? 2.5 : 2.2;
  const Vec forward{std::cos(t.heading), std::sin(t.heading), 0};
  const Vec right = cross(forward, Vec{0, 0, 1});
  const double phase = 2 * kPi * t.gaitPhase;
  return t.gaitAmplitude * (vertical * std::sin(phase) * Vec{0, 0, 1} + 0.8 * std::cos(phase) * forward +
                            0.4 * std::sin(phase / 2) * right);
}

Vec velocity(const WalkTruth& t) { return {t.speed * std::cos(t.heading), t.speed * std::sin(t.heading), 0}; }

class Noise {
 public:
  Noise(uint32_t seed, bool enabled) : _random(seed), _enabled(enabled) {}
  double normal(double sigma) { return _enabled ? sigma * _random.normal() : 0.0; }
  double uniform(double low, double high) { return _enabled ? low + (high - low) * _random.uniform() : 0.0; }
  Vec vector(double sigma) { return {normal(sigma), normal(sigma), normal(sigma)}; }
  bool enabled() const { return _enabled; }

 private:
  __KVRRandom _random;
  bool _enabled;
};

// A smooth indoor disturbance of the field, about ± 3 µT, correlated over a few metres: one plane
// wave of random direction and phase per world axis.
class FieldDisturbance {
 public:
  explicit FieldDisturbance(Noise& noise) {
    for (Wave& wave : _waves) {
      wave = {noise.uniform(-1.6, 1.6), noise.uniform(-1.6, 1.6), noise.uniform(0, 2 * kPi), noise.normal(1.2)};
    }
  }
  Vec at(double x, double y) const { return {value(_waves[0], x, y), value(_waves[1], x, y), value(_waves[2], x, y)}; }

 private:
  struct Wave {
    double kx, ky, phase, amplitude;  // rad/m, rad/m, rad, µT
  };
  static double value(const Wave& w, double x, double y) {
    return w.amplitude * std::sin(w.kx * x + w.ky * y + w.phase);
  }

  Wave _waves[3];
};

// The anomalies' field at a point, each in its own direction.
class AnomalyField {
 public:
  AnomalyField(const std::vector<MagneticAnomaly>& anomalies, Noise& noise) : _anomalies(anomalies) {
    for (std::size_t i = 0; i < anomalies.size(); ++i) {
      const double azimuth = noise.uniform(0, 2 * kPi), elevation = noise.uniform(-kPi / 2, kPi / 2);
      _directions.push_back({std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                             std::sin(elevation)});
    }
  }
  Vec at(double x, double y) const {
    Vec field{0, 0, 0};
    for (std::size_t i = 0; i < _anomalies.size(); ++i) {
      const MagneticAnomaly& anomaly = _anomalies[i];
      const __KVRPoint p{x, y};
      const double distance = ringContains(anomaly.outline, p) ? 0.0 : distanceToRing(anomaly.outline, p);
      if (distance < anomaly.reach) field = field + anomaly.strength * (1 - distance / anomaly.reach) * _directions[i];
    }
    return field;
  }

 private:
  const std::vector<MagneticAnomaly>& _anomalies;
  std::vector<Vec> _directions;
};

// What a rolling chair's wheels give the phone: a fast, broadband shake that grows with the speed (about
// 0.3 m/s^2 vertically and 0.12 across at 1 m/s, a little wobble of the rate), with no rhythm to read
// steps from. It draws from a generator of its own, so that the other streams stay as they are.
class ChairVibration {
 public:
  ChairVibration(uint32_t seed, bool enabled) : _random(seed * 2654435761u + 11u), _enabled(enabled) {}

  struct Shake {
    Vec acceleration, rate;  // world axes; device axes
  };
  Shake at(const WalkTruth& t) {
    if (!_enabled || t.motion != MotionKind::Rolling) return {{0, 0, 0}, {0, 0, 0}};
    const double strength = std::min(1.0, t.speed / 1.0);
    constexpr double kCarry = 0.3;  // of the last sample's shake: correlated over a few samples only
    const double fresh = std::sqrt(1 - kCarry * kCarry);
    for (double& v : _state) v = kCarry * v + fresh * _random.normal();
    return {strength * Vec{0.12 * _state[0], 0.12 * _state[1], 0.3 * _state[2]},
            strength * Vec{0.01 * _state[3], 0.01 * _state[4], 0.005 * _state[5]}};
  }

 private:
  __KVRRandom _random;
  bool _enabled;
  double _state[6] = {0, 0, 0, 0, 0, 0};
};

std::shared_ptr<__KVRVector3D> shared(Vec v) { return std::make_shared<__KVRVector3D>(__KVRVector3D{v.x, v.y, v.z}); }

__KVRTime::TimePoint jittered(__KVRTime::TimePoint nominal, Noise& noise) {
  return nominal + __KVRTime::Duration(static_cast<int64_t>(std::lround(noise.uniform(-1000, 1000))));
}

// The standard atmosphere's pressure at the altitude, hPa.
double pressureAt(double altitude) { return 1013.25 * std::pow(1 - 2.25577e-5 * altitude, 5.25588); }

}  // namespace

SensorStreams makeSensorStreams(const SyntheticWalk& walk, const SensorStreamOptions& options) {
  SensorStreams streams;
  streams.truth = walk.truth();
  const std::vector<WalkTruth>& truth = streams.truth;
  Noise noise(options.seed, options.withNoise);
  const Vec accelerometerBias = noise.vector(0.05);
  const Vec gyroscopeBias = noise.vector(0.002);
  const double altitudeOffset = noise.uniform(-15, 15);
  const double drift = (noise.uniform(0, 1) < 0.5 ? -1.0 : 1.0) * (noise.enabled() ? 0.5 / 600 : 0.0);  // m/s
  const FieldDisturbance disturbance(noise);
  const AnomalyField anomalies(options.magneticAnomalies, noise);
  const Vec earthField{21.3 * std::sin(kDeclination), 21.3 * std::cos(kDeclination), -42.5};  // µT
  ChairVibration vibration(options.seed, options.withNoise);

  std::vector<Axes> axes;
  axes.reserve(truth.size());
  for (const WalkTruth& t : truth) axes.push_back(deviceAxes(t));
  const double tick = SyntheticWalk::kTick;
  for (std::size_t k = 0; k < truth.size(); ++k) {
    const std::size_t before = k == 0 ? 0 : k - 1;
    const std::size_t after = k + 1 < truth.size() ? k + 1 : k;
    const double span = static_cast<double>(after - before) * tick;
    const WalkTruth& t = truth[k];
    const Vec change = velocity(truth[after]) + (-1.0) * velocity(truth[before]);
    const Vec horizontal = span > 0 ? (1.0 / span) * change : Vec{0, 0, 0};
    const ChairVibration::Shake shake = vibration.at(t);
    const Vec specificForce =
        horizontal + Vec{0, 0, t.verticalAcceleration + kGravity} + gaitAcceleration(t) + shake.acceleration;
    const Vec acceleration = axes[k].read(specificForce) + accelerometerBias + noise.vector(0.04);
    const Vec rate = (span > 0 ? bodyRate(axes[before], axes[after], span) : Vec{0, 0, 0}) + gyroscopeBias +
                     noise.vector(0.003) + shake.rate;
    const Vec field = axes[k].read(earthField + disturbance.at(t.x, t.y) + anomalies.at(t.x, t.y)) + noise.vector(0.4);
    const __KVRTime::TimePoint nominal = options.start + kMotionPeriod * static_cast<int64_t>(k);
    streams.inertial.emplace_back(1, jittered(nominal, noise), shared(acceleration), shared(field), shared(rate),
                                  nullptr);
    if (k % 2 == 0) {
      const double altitude =
          options.groundAltitude + t.height + kHandHeight + altitudeOffset + drift * t.time + noise.normal(0.10);
      const __KVRTime::TimePoint stamp = options.start + kAltitudePeriod * static_cast<int64_t>(k / 2);
      streams.barometer.emplace_back(1, jittered(stamp, noise), altitude, pressureAt(altitude));
    }
  }
  return streams;
}

}  // namespace KVR::test
