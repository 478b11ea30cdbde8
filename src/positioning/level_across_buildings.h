// The level a walker enters in another building, from the level left: the site graph's portal groups
// that join the two buildings (a bridge, a courtyard ramp) lead from one level of each.
#pragma once

#include "foundation/point.h"
#include "graph/internal_site_graph.h"

namespace KVR {

// The level of building `to` joined by a portal group to level `fromLevel` of building `from`; when
// several groups join that level to different levels of `to`, the one whose portal on the level left
// lies nearest `near` (local metres). Unset when no group joins them.
int levelEnteredAcross(const __KVRInternalSiteGraph& graph, int from, int fromLevel, int to, const __KVRPoint& near);

}  // namespace KVR
