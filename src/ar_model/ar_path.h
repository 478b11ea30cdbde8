// __KVRARPath: a calculated navigation path and, for each of its public nodes in order, the node with
// its position in the AR session's frame. Held through std::shared_ptr; the original path is shared,
// not copied. Never changed once announced, so any thread may read it.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "ar_model/ar_path_node.h"
#include "ar_model/ar_serialized_types.h"
#include "pathfinding_model/path.h"

class __KVRARPath {
 public:
  static constexpr __KVRSerializedType kSerializedType = 65;

  __KVRARPath() = default;
  __KVRARPath(std::shared_ptr<__KVRPath> originalPath, std::vector<__KVRARPathNode> nodes)
      : _originalPath(std::move(originalPath)), _nodes(std::move(nodes)) {}

  // Stamp, the original path as a shared pointer (identifier 0 when empty), then the nodes. Reading
  // keeps the nodes read before a failing one.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  // The signed angle (radians, in (-pi, pi]) from the geographic first leg to the heading of the path's
  // source; -999999 when the source is no calculated location with a heading or there is no first leg.
  double getUserToPathDirection() const;

  std::shared_ptr<__KVRPath> _originalPath;
  std::vector<__KVRARPathNode> _nodes;
};
