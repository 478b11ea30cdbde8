// __KVRARPathNode: a node of a navigation path together with its position in the frame of the
// augmented-reality session. A value held in the AR path's list; no thread rules beyond those of a value.
#pragma once

#include <iosfwd>

#include "ar_model/ar_location.h"
#include "ar_model/ar_serialized_types.h"
#include "pathfinding_model/path_node.h"

class __KVRARPathNode : public __KVRPathNode {
 public:
  static constexpr __KVRSerializedType kSerializedType = 66;

  // The default path node and an AR location of -999999 everywhere; what a reader starts from.
  __KVRARPathNode() = default;
  __KVRARPathNode(const __KVRPathNode& node, const __KVRARLocation& arLocation)
      : __KVRPathNode(node), _arLocation(arLocation) {}
  __KVRARPathNode(const __KVRARPathNode&) = default;
  __KVRARPathNode& operator=(const __KVRARPathNode&) = default;
  ~__KVRARPathNode() override = default;

  // Stamp, the path node's own form, then the AR location. A node whose path node part fails to read
  // fails as a whole.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return kSerializedType; }

  // The path node equality, and exactly equal AR coordinates (NaN never equals).
  bool operator==(const __KVRARPathNode& other) const;
  bool operator!=(const __KVRARPathNode& other) const { return !(*this == other); }

  __KVRARLocation _arLocation;
};
