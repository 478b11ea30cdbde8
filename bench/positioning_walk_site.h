// A site for the positioning bench: the core object with the site's offline package in its files
// directory, parameters applied and the managers that positioning and navigation follow started, the client content
// and the content of the site loaded from the package (no network). The core itself is not started: the
// bench makes its own position manager over these managers. The position manager reads the site's
// configuration as stored, or the defaults of its items for everything but what describes the site
// (the beacons' power level, the level height, the outdoor building and level, the map's heading
// offset, whether fusion runs).
#pragma once

#include <memory>
#include <string>

#include "core/kavlor.h"
#include "geometry/location_aware.h"
#include "temp_dir.h"

namespace KVR::bench {

enum class Calibration { Site, Defaults };

class WalkSite {
 public:
  // Throws std::runtime_error when the content does not load.
  WalkSite(const std::string& contentDirectory, int siteId, Calibration calibration = Calibration::Site);
  ~WalkSite();
  WalkSite(const WalkSite&) = delete;
  WalkSite& operator=(const WalkSite&) = delete;

  __Kavlor& core() { return *_core; }
  // The point of interest of the external identifier, or null.
  std::shared_ptr<__KVRLocationAware> poi(const std::string& eid) const;
  int siteId() const { return _siteId; }

 private:
  int _siteId;
  KVR::test::TempDir _files;
  std::shared_ptr<__Kavlor> _core;
};

}  // namespace KVR::bench
