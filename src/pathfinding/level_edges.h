// __KVRLevelEdges: the ordinary edges of one level in their order, with each edge's end points in a
// flat array beside them, so that measuring a point against every edge reads contiguous memory
// instead of two nodes per edge. A level's edges with a few more (those a search attached) are read
// through the level's own table and the added edges beside it, each added edge at its place in the
// order, so that nothing of the level is copied. A level's own table files its edges' boxes in a grid,
// so that the nearest edges are looked for near the point only.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>
#include "graph/line.h"
#include "pathfinding/graph_edge.h"
#include "pathfinding/line_box_grid.h"

class __KVRLevelEdges {
 public:
  __KVRLevelEdges() = default;
  explicit __KVRLevelEdges(std::vector<GraphEdge> edges);
  // The base's edges and the added ones (in order, each once) as one ordered table; an added edge that
  // the base holds is read from the base. The base must outlive this table and stay unchanged.
  __KVRLevelEdges(const __KVRLevelEdges& base, std::vector<GraphEdge> added);

  // Edge indexes nearest first, with the distance of each (from the point to the edge's closest point);
  // equal distances keep the edges' order.
  using Order = std::vector<std::pair<double, size_t>>;

  // Every edge in that order.
  Order order(const __KVRPoint& position) const;
  // The first count entries of order (count at least 1 and at most size()), the same to the bit for
  // finite coordinates.
  Order nearest(const __KVRPoint& position, size_t count) const;

  size_t size() const { return _edges.size() + (_base ? _base->size() : 0); }
  bool empty() const { return size() == 0; }
  // The edge at the index of the whole order.
  const GraphEdge& edge(size_t index) const {
    if (!_base) return _edges[index];
    size_t added = 0;
    return isAdded(index, added) ? _edges[added] : _base->edge(index - added);
  }
  // The edge's segment, from its first node to its second.
  const __KVRLine& line(size_t index) const {
    if (!_base) return _lines[index];
    size_t added = 0;
    return isAdded(index, added) ? _lines[added] : _base->line(index - added);
  }

 private:
  // The nearest found by measuring against every edge.
  Order nearestOfAll(const __KVRPoint& position, size_t count) const;
  // Whether an added edge stands at the index; added is then its number, else how many added edges
  // come before the index.
  bool isAdded(size_t index, size_t& added) const {
    added = 0;
    while (added < _places.size() && _places[added] < index) ++added;
    return added < _places.size() && _places[added] == index;
  }
  // The index in the whole order of the base's edge at that index.
  size_t indexOfBaseEdge(size_t baseIndex) const {
    size_t added = 0;
    while (added < _places.size() && _places[added] - added <= baseIndex) ++added;
    return baseIndex + added;
  }

  const __KVRLevelEdges* _base = nullptr;
  std::vector<GraphEdge> _edges;  // without a base all of them, else the added ones
  std::vector<__KVRLine> _lines;
  std::vector<size_t> _places;  // of the added edges in the whole order, ascending
  __KVRLineBoxGrid _grid;       // of the lines without a base
};
