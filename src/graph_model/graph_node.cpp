/*
 * Builds a routing graph node from a GeoJSON feature and gives it back as JSON, text or a
 * serialized record, each time combining the __KVRFeature part with two lists of its own.
 * Construction runs the base first, then walks the same feature again for the lists; unusable
 * items are logged and dropped, so parsing adds no default identifier to either list. The portal
 * group and the name have no field here: they are looked up in _properties on each call.
 */
#include "graph_model/graph_node.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/text_form.h"
#include "graph_model/type_code_display_name.h"

namespace {

// One neighbour object; a null identifier is left for the caller to refuse.
__KVRGraphNeighbor readNeighbor(const JsonValue& item) {
  // Keys that are absent leave the defaults: {"fid": X} alone gives speed 1.0, and {"speed": 2}
  // alone keeps the default identifier, which parseNeighbors drops.
  __KVRGraphNeighbor neighbor;
  for (const JsonEntry* entry = item.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "fid")) {
      __KVRJsonHelper::parseUuid(entry->value, neighbor._fid, entry->key);
    } else if (KVR::isGeoJsonKey(entry->key, "speed")) {
      __KVRJsonHelper::parseDouble(entry->value, neighbor._speed, "speed");
    } else {
      KVR_LOG_VERBOSE("Unrecognized key '%s' in neighbors JSON", entry->key);
    }
  }
  return neighbor;
}

// Without a "fid" key the result stays the default identifier, which parsePortalNeighbors takes as
// invalid.
__KVRUuid readPortalNeighbor(const JsonValue& item) {
  __KVRUuid fid;
  for (const JsonEntry* entry = item.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "fid")) {
      __KVRJsonHelper::parseUuid(entry->value, fid, entry->key);
    } else {
      KVR_LOG_VERBOSE("Unrecognized key '%s' in portalNeighbors JSON", entry->key);
    }
  }
  return fid;
}

}  // namespace

__KVRGraphNode::__KVRGraphNode(const JsonValue& feature) : __KVRFeature(feature) {
  for (const JsonEntry* entry = feature.firstEntry(); entry != nullptr; entry = entry->next) {
    if (!KVR::isGeoJsonKey(entry->key, "properties")) continue;
    // Properties of the wrong type end the construction, whereas a neighbour list of the wrong
    // type is only logged and adds nothing.
    if (entry->value.type != JsonValueType::Object) {
      throw __KVRJsonDataError("Not a JSON object, cannot parse graph node properties");
    }
    for (const JsonEntry* property = entry->value.firstEntry(); property != nullptr; property = property->next) {
      if (KVR::isGeoJsonKey(property->key, "neighbors")) {
        parseNeighbors(property->value);
      } else if (KVR::isGeoJsonKey(property->key, "portalNeighbors")) {
        parsePortalNeighbors(property->value);
      }
    }
    validatePropertyUuidOptional("portalGroupId", true);
  }
}

// A bad item costs only itself: of [{"fid": X}, 7, {"speed": 2}] the first is kept and the other
// two are skipped with a warning. Order and repeated identifiers are kept as they come.
void __KVRGraphNode::parseNeighbors(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("neighbors is not a JSON array");
    return;
  }
  for (const JsonEntry* element = value.firstEntry(); element != nullptr; element = element->next) {
    const JsonValue* item = &element->value;
    if (item->type != JsonValueType::Object) {
      KVR_LOG_WARNING("neighbors item is not a JSON object");
      continue;
    }
    __KVRGraphNeighbor neighbor = readNeighbor(*item);
    if (neighbor._fid == __KVRUuid()) {
      KVR_LOG_WARNING("Graph node neighbor is invalid, won't add");
      continue;
    }
    _neighbors.push_back(neighbor);
  }
}

void __KVRGraphNode::parsePortalNeighbors(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("portalNeighbors is not a JSON array");
    return;
  }
  for (const JsonEntry* element = value.firstEntry(); element != nullptr; element = element->next) {
    const JsonValue* item = &element->value;
    if (item->type != JsonValueType::Object) {
      KVR_LOG_WARNING("portalNeighbors item is not a JSON object");
      continue;
    }
    const __KVRUuid fid = readPortalNeighbor(*item);
    if (fid == __KVRUuid()) {
      KVR_LOG_WARNING("Portal neighbor is invalid, won't add");
      continue;
    }
    _portalNeighbors.insert(fid);
  }
}

// A feature part that fails ends the node: reading on from a misplaced stream would only turn the
// rest of the bytes into nonsense.
bool __KVRGraphNode::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGraphNode", 6);
  // The base part sits between the stamp and the two lists, so moving a term of this chain changes
  // the layout of the stream.
  return record.stamp() && __KVRFeature::serialization(operation, stream) &&
         record.member("_neighbors", _neighbors) && record.member("_portalNeighbors", _portalNeighbors) &&
         stream.good();
}

std::string __KVRGraphNode::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRGraphNode");
  stream << "neighbors=[";
  for (size_t index = 0; index < _neighbors.size(); ++index) {
    stream << (index ? ", " : "") << _neighbors[index].toString();
  }
  stream << "], portalNeighbors=[";
  bool first = true;
  for (const __KVRUuid& fid : _portalNeighbors) {
    stream << (first ? "" : ", ") << fid.toString();
    first = false;
  }
  stream << "],  / " << __KVRFeature::toString() << "}";
  return stream.str();
}

nlohmann::json __KVRGraphNode::toJson() const {
  nlohmann::json json = __KVRFeature::toJson();
  // This reference points into json, so the lists set through it are part of the returned value.
  nlohmann::json& properties = json["properties"];
  nlohmann::json neighbors = nlohmann::json::array();
  for (const __KVRGraphNeighbor& neighbor : _neighbors) {
    // Each inner pair begins with a string, so nlohmann makes an object of the braces, not an
    // array.
    neighbors.push_back({{"fid", neighbor._fid.toString()}, {"speed", neighbor._speed}});
  }
  // Written even when empty, unlike portalNeighbors, which only a portal gets.
  properties["neighbors"] = std::move(neighbors);
  if (isPortal()) {
    nlohmann::json portalNeighbors = nlohmann::json::array();
    for (const __KVRUuid& fid : _portalNeighbors) portalNeighbors.push_back({{"fid", fid.toString()}});
    properties["portalNeighbors"] = std::move(portalNeighbors);
  }
  return json;
}

// The default identifier stands for no group: the property is absent or holds another type, and
// text is not converted.
__KVRUuid __KVRGraphNode::getPortalGroupId() const {
  auto found = _properties.find("portalGroupId");
  if (found == _properties.end() || found->second.getType() != __KVRValueType::Uuid) return __KVRUuid();
  return found->second.getUuid();
}

// A name that is absent, not text or empty falls back to the display name of the type code. The
// type is checked before the data is read.
std::string __KVRGraphNode::getName() const {
  auto found = _properties.find("name");
  if (found != _properties.end() && found->second.getType() == __KVRValueType::Text &&
      !found->second.getData().empty()) {
    return found->second.getData();
  }
  return KVR::typeCodeDisplayName(_typeCode);
}

// Neighbours must match in order and speed, so [A, B] differs from [B, A], and a NaN speed makes a
// node unequal even to itself. Portal neighbours are compared by size and membership, so their
// iteration order does not matter.
bool __KVRGraphNode::isEqual(const __KVRGraphNode& a, const __KVRGraphNode& b) {
  if (!__KVRFeature::isEqual(a, b) || a._neighbors != b._neighbors) return false;
  if (a._portalNeighbors.size() != b._portalNeighbors.size()) return false;
  for (const __KVRUuid& fid : a._portalNeighbors) {
    if (b._portalNeighbors.count(fid) == 0) return false;
  }
  return true;
}
