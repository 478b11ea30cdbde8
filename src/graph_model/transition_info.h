// __KVRTransitionInfo: what a portal is (its type code, name, group, travel time and the accessible and
// comfortable flags), held by value by internal portal nodes, path nodes and directions. It has no
// class identifier of its own: it is always written inside its owner.
#pragma once

#include <iosfwd>
#include <string>

#include "foundation/serialization.h"
#include "foundation/uuid.h"

class __KVRTransitionInfo {
 public:
  __KVRTransitionInfo() = default;
  __KVRTransitionInfo(const std::string& typeCode, const std::string& name, const __KVRUuid& groupId,
                      double travelTime, bool isAccessible, bool isComfortable)
      : _typeCode(typeCode),
        _name(name),
        _groupId(groupId),
        _travelTime(travelTime),
        _isAccessible(isAccessible),
        _isComfortable(isComfortable) {}

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  bool isAccessible() const { return _isAccessible; }
  bool isComfortable() const { return _isComfortable; }

  // All six fields, the travel time exactly.
  bool operator==(const __KVRTransitionInfo& other) const;
  bool operator!=(const __KVRTransitionInfo& other) const { return !(*this == other); }

  std::string _typeCode;
  std::string _name;
  __KVRUuid _groupId;
  double _travelTime = 0.0;  // seconds
  bool _isAccessible = false;
  bool _isComfortable = false;
};
