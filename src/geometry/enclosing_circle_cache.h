// __KVREnclosingCircleCache: the enclosing circle a geometry computes on first use and keeps while it
// is valid, under a mutex of its own (see guarded_cache.h). An invalid result (a geometry without
// points) is stored too and computed again on the next request. Held by value in the geometry; never
// reset when the geometry's points change afterwards.
#pragma once

#include "geometry/geo_circle.h"
#include "geometry/guarded_cache.h"

class __KVREnclosingCircleCache {
 public:
  // The cached circle, or compute() stored and returned when the cached one is not valid. compute runs
  // under the cache's lock and must not ask this cache again.
  template <class Compute>
  __KVRGeoCircle get(Compute&& compute) const {
    return _circle.with([&compute](__KVRGeoCircle& circle) {
      if (!circle.isValid()) circle = compute();
      return circle;
    });
  }

  // The circle as it is cached now (unset until first computed).
  __KVRGeoCircle peek() const { return _circle.copy(); }

 private:
  __KVRGuardedCache<__KVRGeoCircle> _circle;
};
