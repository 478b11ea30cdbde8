// The beacon radio model of the sample site: every transmitter advertises every 300 ms (± 10 %); each
// advertisement reaches the receiver, held 1.2 m above the walker's floor, with
//   rssi = txPower + offset - 10 n log10(max(0.5, d)) - walls - slabs - body - cabin + shadowing + fading
// where the walls are the obstacles that the horizontal line crosses on the receiver's level (and on
// the beacon's level when the beacon stands in another building), each slab between the two heights
// costs its loss unless the line passes it through an open void, the body shadows beacons behind the
// walker, the closed cabin adds its loss, the shadowing of each beacon is correlated along the walked
// path and the fading is drawn per advertisement. A sighting is reported with a probability that falls
// with the signal, rounded to whole dBm and clamped to [-126, -1]. Everything is drawn from the seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/uuid.h"
#include "input_model/raw_beacon_data.h"
#include "sample_walk.h"
#include "site_plan.h"

namespace KVR::test {

struct Transmitter {
  std::string eid;
  int building, level;
  double x, y, mountHeight;  // m, site plan; mount height above its own floor
  __KVRUuid uuid;
  uint16_t major, minor;  // as transmitted
  double txPower;         // dBm at 1 m
  bool isTransmitting;
};

struct RadioMaterials {
  double advertisingInterval = 0.3;  // s
  double intervalJitter = 0.1;       // fraction of the interval
  double pathLossExponent = 2.3;
  std::vector<std::pair<std::string, double>> obstacleLoss;  // dB per obstacle type code
  double slabLoss = 18, cabinLoss = 20, bodyLoss = 5;        // dB
  double shadowingSigma = 2, shadowingCorrelation = 3;       // dB, m
  double fadingSigma = 4.5;                                  // dB
  struct Void {
    int building, level;
    double x0, y0, x1, y1;
  };
  std::vector<Void> openVoids;
  double deviceSpread = 1.5;  // dB, deviation of the fixed per-beacon offset

  double lossOf(const std::string& typeCode) const;
};

struct RadioOptions {
  uint32_t seed = 1;
  // When set (> 0), the fading deviation that gives this total with the shadowing: sqrt(total² - σs²).
  double totalSigma = 0;
  // No shadowing, no fading and no lost advertisements: every advertisement above the floor of
  // -100 dBm is heard at its mean signal (with the beacon's fixed offset).
  bool isPerfect = false;
};

class BeaconRadio {
 public:
  static std::vector<Transmitter> loadTransmitters(const std::string& path);
  static RadioMaterials loadMaterials(const std::string& path);

  BeaconRadio(const SitePlan& plan, std::vector<Transmitter> transmitters, RadioMaterials materials);

  // The mean signal (no shadowing, fading or device offset) at the truth sample, dBm.
  double meanSignal(const Transmitter& transmitter, const TruthRecord& receiver) const;
  // The sum of the wall losses along the horizontal line, dB.
  double wallLoss(const Transmitter& transmitter, const TruthRecord& receiver) const;
  // The sum of the slab losses between the receiver's and the beacon's heights, dB.
  double slabLoss(const Transmitter& transmitter, const TruthRecord& receiver) const;
  double bodyLoss(const Transmitter& transmitter, const TruthRecord& receiver) const;

  // The probability that an advertisement at this signal is reported.
  static double detectionProbability(double rssi);
  // Rounded to whole dBm and clamped to [-126, -1].
  static int32_t reportedSignal(double rssi);

  // The sightings of the walk, in time order, from one seed.
  std::vector<__KVRRawBeaconData> sightings(const std::vector<TruthRecord>& truth, const RadioOptions& options) const;

  const std::vector<Transmitter>& transmitters() const { return _transmitters; }
  const RadioMaterials& materials() const { return _materials; }

 private:
  double beaconAltitude(const Transmitter& transmitter) const;

  const SitePlan* _plan;
  std::vector<Transmitter> _transmitters;
  RadioMaterials _materials;
};

}  // namespace KVR::test
