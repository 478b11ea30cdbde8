// __KVRPathNode: one point of a public path: its location (degrees, level, site, building and the
// resolved objects) and the portal it belongs to (an empty description for an ordinary node). A value
// held in the path's lists; no thread rules beyond those of a value.
#pragma once
#include <iosfwd>
#include "foundation/serialization.h"
#include "geometry/location.h"
#include "geometry/location_aware.h"
#include "graph_model/transition_info.h"
#include "pathfinding_model/pathfinding_serialized_types.h"

class __KVRPathNode : public __KVRLocationAware {
 public:
  static constexpr __KVRSerializedType kSerializedType = 63;

  __KVRPathNode() = default;
  __KVRPathNode(const __KVRLocation& location, const __KVRTransitionInfo& portalInfo)
      : _location(location), _portalInfo(portalInfo) {}
  __KVRPathNode(const __KVRPathNode&) = default;
  __KVRPathNode& operator=(const __KVRPathNode&) = default;
  ~__KVRPathNode() override = default;

  __KVRLocation getLocation() const override { return _location; }
  void resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) override {
    _location.resolveSiteBuildingLevel(manager);
  }
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return kSerializedType; }

  // A portal node: the portal group identifier is not all zeros.
  bool isPortal() const { return _portalInfo._groupId != __KVRUuid(); }
  // Locations within 1e-10 degrees with equal identifiers, and equal portal descriptions.
  bool operator==(const __KVRPathNode& other) const;
  bool operator!=(const __KVRPathNode& other) const { return !(*this == other); }

  __KVRLocation _location;
  __KVRTransitionInfo _portalInfo;
};
