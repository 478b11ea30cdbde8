// __KVRSitePois: the loaded points of interest of one site: in load order (ascending by normalised
// name), and the site's type codes, one per normalised type, sorted. Owned by the point-of-interest
// manager's queue.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

class __KVRPoi;

struct __KVRSitePois {
  std::vector<std::shared_ptr<__KVRPoi>> _pois;
  std::set<std::string> _normalizedTypes;
  // Spelled as on the first point of interest in load order that carries the type.
  std::vector<std::string> _types;
};
