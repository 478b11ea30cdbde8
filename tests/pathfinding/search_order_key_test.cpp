// The keys of the route search's open list order as their values: a key order that differs from
// the double order anywhere the search can meet changes which entry it pops first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pathfinding/search_order_key.h"

namespace {

TEST(SearchOrderKey, OrdersEveryPairAsTheirValuesDo) {
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Both signs, both zeroes, subnormal and the largest values, and values one step apart.
  const std::vector<double> values = {-inf, -1e300, -2.5, -1.0, std::nextafter(-1.0, 0.0), -tiny, -0.0, 0.0,
                                      tiny, 1.0, std::nextafter(1.0, 2.0), 2.5, 1e300, inf};
  for (const double a : values) {
    for (const double b : values) {
      EXPECT_EQ(KVR::searchOrderKey(a) < KVR::searchOrderKey(b), a < b) << a << " and " << b;
      EXPECT_EQ(KVR::searchOrderKey(a) == KVR::searchOrderKey(b), a == b) << a << " and " << b;
    }
  }
}

}  // namespace
