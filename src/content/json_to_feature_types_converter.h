// __KVRJsonToFeatureTypesConverter: turns the client's feature-types document (an array of feature type
// objects) into feature types, in document order. A malformed element refuses the whole document. One
// converter per document, on its caller's thread.
#pragma once

#include <memory>
#include <vector>

#include "content/json_base_converter.h"

class __KVRFeatureType;

class __KVRJsonToFeatureTypesConverter : public __KVRJsonBaseConverter {
 public:
  std::vector<std::shared_ptr<__KVRFeatureType>> _featureTypes;

 protected:
  bool parseGlobalData(const JsonValue& data) override;
};
