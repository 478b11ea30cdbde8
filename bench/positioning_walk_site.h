// The sample site for the positioning bench: the core object with the site's offline package in its
// files directory, parameters applied and the managers that positioning follows started, the client
// content and the content of site 42 loaded from the package (no network). The core itself is not
// started: the bench makes its own position manager over these managers.
#pragma once

#include <memory>
#include <string>

#include "core/kavlor.h"
#include "temp_dir.h"

namespace KVR::bench {

class WalkSite {
 public:
  // Throws std::runtime_error when the content does not load.
  explicit WalkSite(const std::string& contentDirectory);
  ~WalkSite();
  WalkSite(const WalkSite&) = delete;
  WalkSite& operator=(const WalkSite&) = delete;

  __Kavlor& core() { return *_core; }

 private:
  KVR::test::TempDir _files;
  std::shared_ptr<__Kavlor> _core;
};

}  // namespace KVR::bench
