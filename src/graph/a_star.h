// __KVRAStar: a best-first search with an admissible estimate over any node type that hashes (graph
// nodes of the path finder, lattice points of the virtual grid). The open list is a binary heap of
// (node, f) entries with fixed tie rules, so equal costs always give the same way; a node whose cost
// improves gets a further entry and a closed node is never reopened. One instance serves one thread.
#pragma once
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>
#include "foundation/log.h"

template <class NodeType>
class __KVRAStar {
 public:
  // The nodes one step away from the first argument, reached from the second (a default node for
  // the start).
  using Neighbors = std::function<std::vector<NodeType>(const NodeType&, const NodeType&)>;
  using Heuristic = std::function<double(const NodeType&)>;
  using Cost = std::function<double(const NodeType&, const NodeType&)>;
  using Goal = std::function<bool(const NodeType&)>;

  __KVRAStar(Neighbors neighbors, Heuristic heuristic, Cost cost, Goal goal)
      : _neighbors(std::move(neighbors)),
        _heuristic(std::move(heuristic)),
        _cost(std::move(cost)),
        _goal(std::move(goal)) {}

  // The nodes from the start to the first goal taken from the open list, both included; empty (logged)
  // when the open list runs dry.
  std::vector<NodeType> findPath(const NodeType& start);

 private:
  struct Record {
    double h = 0.0;
    double g = 0.0;
    double f = 0.0;
    bool closed = false;
    bool hasParent = false;
    NodeType parent{};
  };
  using Entry = std::pair<NodeType, double>;

  void push(const NodeType& node, double f);
  NodeType pop();
  std::vector<NodeType> pathTo(const NodeType& goal) const;

  Neighbors _neighbors;
  Heuristic _heuristic;
  Cost _cost;
  Goal _goal;
  std::unordered_map<NodeType, Record> _records;
  std::vector<Entry> _open;
};

template <class NodeType>
void __KVRAStar<NodeType>::push(const NodeType& node, double f) {
  _open.emplace_back(node, f);
  size_t index = _open.size() - 1;
  while (index > 0) {
    const size_t parent = (index - 1) / 2;
    if (!(_open[parent].second > _open[index].second)) break;
    std::swap(_open[parent], _open[index]);
    index = parent;
  }
}

template <class NodeType>
NodeType __KVRAStar<NodeType>::pop() {
  NodeType top = std::move(_open.front().first);
  if (_open.size() > 1) _open.front() = std::move(_open.back());
  _open.pop_back();
  size_t index = 0;
  const size_t size = _open.size();
  while (true) {
    const size_t left = 2 * index + 1;
    if (left >= size) break;
    const size_t right = left + 1;
    const size_t child = (right < size && _open[left].second > _open[right].second) ? right : left;
    if (_open[child].second > _open[index].second) break;
    std::swap(_open[child], _open[index]);
    index = child;
  }
  return top;
}

template <class NodeType>
std::vector<NodeType> __KVRAStar<NodeType>::pathTo(const NodeType& goal) const {
  std::vector<NodeType> path{goal};
  for (auto record = _records.find(goal); record != _records.end() && record->second.hasParent;
       record = _records.find(record->second.parent)) {
    path.push_back(record->second.parent);
  }
  return std::vector<NodeType>(path.rbegin(), path.rend());
}

template <class NodeType>
std::vector<NodeType> __KVRAStar<NodeType>::findPath(const NodeType& start) {
  _records.clear();
  _open.clear();
  Record& first = _records[start];
  first.h = _heuristic(start);
  first.f = first.h;
  push(start, first.f);
  while (!_open.empty()) {
    const NodeType node = pop();
    Record& record = _records[node];
    if (record.closed) continue;
    if (_goal(node)) return pathTo(node);
    record.closed = true;
    const double g = record.g;
    const NodeType from = record.hasParent ? record.parent : NodeType{};
    for (const NodeType& neighbor : _neighbors(node, from)) {
      const auto found = _records.find(neighbor);
      if (found == _records.end()) {
        Record created;
        created.h = _heuristic(neighbor);
        created.g = g + _cost(node, neighbor);
        created.f = created.g + created.h;
        created.hasParent = true;
        created.parent = node;
        const double f = created.f;
        _records.emplace(neighbor, std::move(created));
        push(neighbor, f);
      } else if (!found->second.closed) {
        const double tentative = g + _cost(node, neighbor);
        if (found->second.g > tentative) {
          found->second.parent = node;
          found->second.hasParent = true;
          found->second.g = tentative;
          found->second.f = tentative + found->second.h;
          push(neighbor, found->second.f);
        }
      }
    }
  }
  KVR_LOG_VERBOSE("Failed to reach goal, path could not be found");
  return {};
}
