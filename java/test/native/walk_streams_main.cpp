// Writes the sample site's main walk, as one seeded replay, to a text file that the Java day replays
// through the supplier natives: one record a line, in time order, each stamped in microseconds from the
// walk's start:
//   B <t> <uuid> <major> <minor> <rssi>           beacon sighting
//   I <t> <ax ay az> <mx my mz> <gx gy gz>        motion sample (accelerometer, magnetometer, gyroscope)
//   A <t> <altitude> <second value>               barometer
//   G <t> <latitude> <longitude> <accuracy>       satellite fix
//   T <t> <x> <y> <building> <level>              ground truth, once a second
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "walk_streams.h"

namespace {

using Line = std::pair<int64_t, std::string>;

int64_t offsetOf(__KVRTime::TimePoint time, __KVRTime::TimePoint start) { return __KVRTime::microseconds(time) - __KVRTime::microseconds(start); }

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
  va_end(arguments);
  return buffer;
}

std::string vector(const std::shared_ptr<__KVRVector3D>& v) {
  return v ? format("%.5f %.5f %.5f", v->_x, v->_y, v->_z) : "0 0 0";
}

std::vector<Line> linesOf(const KVR::test::WalkStreams& streams, __KVRTime::TimePoint start) {
  std::vector<Line> lines;
  for (const auto& s : streams.sightings) {
    const int64_t t = offsetOf(s._timestamp, start);
    lines.emplace_back(t, format("B %lld %s %u %u %d", static_cast<long long>(t), s._uuid.toString().c_str(),
                                 unsigned{s._major}, unsigned{s._minor}, s._rssi));
  }
  for (const auto& m : streams.inertial) {
    const int64_t t = offsetOf(m._timestamp, start);
    lines.emplace_back(t, "I " + std::to_string(t) + " " + vector(m._acceleration) + " " + vector(m._magneticField) +
                              " " + vector(m._rotationRate));
  }
  for (const auto& a : streams.barometer) {
    const int64_t t = offsetOf(a._timestamp, start);
    lines.emplace_back(t, format("A %lld %.3f %.3f", static_cast<long long>(t), a._altitude, a._secondValue));
  }
  for (const auto& g : streams.gps) {
    const int64_t t = offsetOf(g._timestamp, start);
    lines.emplace_back(t, format("G %lld %.8f %.8f %.1f", static_cast<long long>(t), g._latitude, g._longitude,
                                 g._accuracy));
  }
  for (std::size_t i = 0; i < streams.truth.size(); i += 50) {
    const auto& r = streams.truth[i];
    const int64_t t = offsetOf(r.time, start);
    lines.emplace_back(t, format("T %lld %.2f %.2f %d %d", static_cast<long long>(t), r.x, r.y, r.building, r.level));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.first < b.first; });
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <output file>\n";
    return 2;
  }
  const std::string site = VELMORA_SAMPLE_SITE_DIR;
  const KVR::test::SitePlan plan = KVR::test::SitePlan::load(site + "/content");
  const KVR::test::SampleWalk walk = KVR::test::SampleWalk::load(site + "/sim/walk-main.json", plan);
  const KVR::test::BeaconRadio radio(plan, KVR::test::BeaconRadio::loadTransmitters(site + "/sim/rf-beacons.json"),
                                     KVR::test::BeaconRadio::loadMaterials(site + "/sim/rf-materials.json"));
  KVR::test::StreamSettings settings;
  settings.start = __KVRTime::fromMicroseconds(1700000000000000);
  const KVR::test::WalkStreams streams = KVR::test::makeWalkStreams(walk, plan, radio, settings);
  std::ofstream out(argv[1]);
  for (const Line& line : linesOf(streams, settings.start)) out << line.second << '\n';
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
