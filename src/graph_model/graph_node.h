// __KVRGraphNode: one node of a site's routing graph: a feature (identifier, type code, geometry,
// location, free properties) with the walkable edges that leave it and the nodes linked to it through
// its portal. Always held through std::shared_ptr; built by the graph converter or read from the stored
// graph, then shared read-only by the graphs the graph manager hands out.
#pragma once

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/json_reader.h"
#include "foundation/uuid.h"
#include "geometry/feature.h"
#include "graph_model/graph_neighbor.h"
#include "graph_model/graph_serialized_types.h"

class __KVRGraphNode : public __KVRFeature {
 public:
  static constexpr __KVRSerializedType kSerializedType = 12;

  __KVRGraphNode() = default;
  // Reads one element of a graph document's "features": the feature part, then "neighbors" and
  // "portalNeighbors" of "properties". Throws __KVRJsonDataError for a malformed feature, a neighbour
  // value of the wrong kind, or a "portalGroupId" that is set but no identifier.
  explicit __KVRGraphNode(const JsonValue& feature);
  ~__KVRGraphNode() override = default;

  // Append the neighbours, or add the portal neighbours, of a "neighbors" / "portalNeighbors" value;
  // items that are not objects or carry no identifier are skipped with a warning.
  void parseNeighbors(const JsonValue& value);
  void parsePortalNeighbors(const JsonValue& value);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return kSerializedType; }
  std::string toString() const override;
  // The feature's GeoJSON with "neighbors" (always) and, for a portal node, "portalNeighbors" written
  // from the node's own lists.
  nlohmann::json toJson() const override;

  // The identifier of the property "portalGroupId"; the null identifier when it holds none. A node
  // is a portal node exactly when this is not null.
  __KVRUuid getPortalGroupId() const;
  bool isPortal() const { return getPortalGroupId() != __KVRUuid(); }
  // The property "name", or the display name of the type code when that is empty or absent.
  std::string getName() const;

  // Feature parts, neighbour lists in order, and portal sets.
  static bool isEqual(const __KVRGraphNode& a, const __KVRGraphNode& b);

  std::vector<__KVRGraphNeighbor> _neighbors;
  std::unordered_set<__KVRUuid> _portalNeighbors;
};
