// What the feature-type coordinator tells its listeners: the set of the client's feature types changed.
#pragma once

class __KVRFeatureTypeCoordinatorListener {
 public:
  virtual ~__KVRFeatureTypeCoordinatorListener() = default;

  virtual void onFeatureTypeCoordinatorFeatureTypesChanged() = 0;
};
