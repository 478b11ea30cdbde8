// __KVRAStar: a best-first search with an admissible estimate over any node type that hashes or that
// numbers its nodes densely from 0 (with __KVRAStarStampedRecords, which a search kept from one run to
// the next reuses). The connection grid's search over its lattice points is its one user in the
// library; the route search has an open list of its own (route_search.h). The open
// list is a binary heap of (node, f) entries with fixed tie rules, so equal costs always give the same
// way; a node whose cost improves gets a further entry and a closed node is never reopened. One
// instance serves one thread.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
#include "foundation/log.h"

// What the search keeps of one node it met.
template <class NodeType>
struct __KVRAStarRecord {
  double h = 0.0;
  double g = 0.0;
  double f = 0.0;
  bool closed = false;
  bool hasParent = false;
  NodeType parent{};
};

// The node table as a hash table keyed by node identity.
template <class NodeType>
class __KVRAStarHashedRecords {
 public:
  using Record = __KVRAStarRecord<NodeType>;
  void clear() { _records.clear(); }
  // Null when the node has no record; valid until the next add.
  Record* find(const NodeType& node) {
    const auto found = _records.find(node);
    return found == _records.end() ? nullptr : &found->second;
  }
  Record& add(const NodeType& node, Record record) { return _records.emplace(node, std::move(record)).first->second; }
  size_t size() const { return _records.size(); }

 private:
  std::unordered_map<NodeType, Record> _records;
};

// The node table for nodes numbered 0, 1, 2 ... with a record at each number, kept from search to
// search: a record counts for the search its stamp names, so clearing renews the stamp instead of
// emptying the table, and a lookup reads the record at the number with no table between.
template <class NodeType>
class __KVRAStarStampedRecords {
 public:
  using Record = __KVRAStarRecord<NodeType>;
  void clear() {
    _size = 0;
    if (++_stamp != 0) return;
    std::fill(_stamps.begin(), _stamps.end(), 0);  // the stamp wrapped: no old record may count
    _stamp = 1;
  }
  Record* find(const NodeType& node) {
    const size_t number = static_cast<size_t>(node);
    return number < _stamps.size() && _stamps[number] == _stamp ? &_records[number] : nullptr;
  }
  Record& add(const NodeType& node, Record record) {
    const size_t number = static_cast<size_t>(node);
    if (number >= _stamps.size()) reserve(std::max(number + 1, 2 * _stamps.size()));
    _stamps[number] = _stamp;
    ++_size;
    return _records[number] = std::move(record);
  }
  // Makes room for nodes below count at once.
  void reserve(size_t count) {
    if (count <= _stamps.size()) return;
    _stamps.resize(count, 0);
    _records.resize(count);
  }
  size_t size() const { return _size; }

 private:
  std::vector<uint32_t> _stamps;  // the stamp of the search that made the record at the number
  std::vector<Record> _records;
  uint32_t _stamp = 1;
  size_t _size = 0;
};

// The four callbacks of a search as functions. A caller whose callbacks are known at compile time may
// give its own type with the same members (callable as below) so that no call goes through a
// function object; its lowerCost lets a move that cannot improve an open node go unpriced.
template <class NodeType>
struct __KVRAStarFunctions {
  // The nodes one step away from the first argument, reached from the second (a default node for
  // the start), written into the list given, which arrives empty.
  std::function<void(const NodeType&, const NodeType&, std::vector<NodeType>&)> neighbors;
  std::function<double(const NodeType&)> heuristic;
  std::function<double(const NodeType&, const NodeType&)> cost;
  std::function<bool(const NodeType&)> goal;
  // A bound that cost(from, to) never falls below; none here.
  double lowerCost(const NodeType&, const NodeType&) const { return -std::numeric_limits<double>::infinity(); }
};

namespace KVR {

// Whether the callbacks price a move also by its place in the list their neighbors call wrote
// (costAt(from, to, place) and lowerCostAt(from, to, place)), which spares them finding it again.
template <class Callbacks, class NodeType, class = void>
struct PricesMovesByPlace : std::false_type {};
template <class Callbacks, class NodeType>
struct PricesMovesByPlace<Callbacks, NodeType,
                          std::void_t<decltype(std::declval<const Callbacks&>().costAt(
                                          std::declval<const NodeType&>(), std::declval<const NodeType&>(), size_t{})),
                                      decltype(std::declval<const Callbacks&>().lowerCostAt(
                                          std::declval<const NodeType&>(), std::declval<const NodeType&>(), size_t{}))>>
    : std::true_type {};

}  // namespace KVR

template <class NodeType, class Records = __KVRAStarHashedRecords<NodeType>,
          class Callbacks = __KVRAStarFunctions<NodeType>>
class __KVRAStar {
 public:
  using Neighbors = std::function<std::vector<NodeType>(const NodeType&, const NodeType&)>;
  // The same written into the list given; spares a list per expanded node.
  using NeighborsInto = std::function<void(const NodeType&, const NodeType&, std::vector<NodeType>&)>;
  using Heuristic = std::function<double(const NodeType&)>;
  using Cost = std::function<double(const NodeType&, const NodeType&)>;
  using Goal = std::function<bool(const NodeType&)>;

  __KVRAStar(Neighbors neighbors, Heuristic heuristic, Cost cost, Goal goal)
      : __KVRAStar(
            NeighborsInto([into = std::move(neighbors)](const NodeType& node, const NodeType& from,
                                                        std::vector<NodeType>& moves) { moves = into(node, from); }),
            std::move(heuristic), std::move(cost), std::move(goal)) {}
  __KVRAStar(NeighborsInto neighbors, Heuristic heuristic, Cost cost, Goal goal)
      : _callbacks{std::move(neighbors), std::move(heuristic), std::move(cost), std::move(goal)} {}
  explicit __KVRAStar(Callbacks callbacks) : _callbacks(std::move(callbacks)) {}

  // The nodes from the start to the first goal taken from the open list, both included; empty (logged)
  // when the open list runs dry.
  std::vector<NodeType> findPath(const NodeType& start);
  // The table the next search starts from (emptied first), e.g. to size it.
  Records& records() { return _records; }
  // The callbacks, e.g. to point them at the next search's data.
  Callbacks& callbacks() { return _callbacks; }

 private:
  using Record = __KVRAStarRecord<NodeType>;
  using Entry = std::pair<NodeType, double>;

  // The price of the move at the place given in the list of moves, and its bound.
  double cost(const NodeType& from, const NodeType& to, size_t place) const {
    if constexpr (KVR::PricesMovesByPlace<Callbacks, NodeType>::value) {
      return _callbacks.costAt(from, to, place);
    } else {
      return _callbacks.cost(from, to);
    }
  }
  double lowerCost(const NodeType& from, const NodeType& to, size_t place) const {
    if constexpr (KVR::PricesMovesByPlace<Callbacks, NodeType>::value) {
      return _callbacks.lowerCostAt(from, to, place);
    } else {
      return _callbacks.lowerCost(from, to);
    }
  }
  void push(const NodeType& node, double f);
  NodeType pop();
  // Of the two children at left and after it, the one a pop takes.
  size_t lowerChild(size_t left) const;
  std::vector<NodeType> pathTo(const NodeType& goal);

  Callbacks _callbacks;
  Records _records;
  std::vector<Entry> _open;
  std::vector<NodeType> _moves;
};

// Both sift the moving entry through a hole, comparing it as a swap at every step would, so the heap
// ends up as it would by swapping.
template <class NodeType, class Records, class Callbacks>
void __KVRAStar<NodeType, Records, Callbacks>::push(const NodeType& node, double f) {
  size_t index = _open.size();
  _open.emplace_back(node, f);
  Entry entry = std::move(_open.back());
  while (index > 0) {
    const size_t parent = (index - 1) / 2;
    if (!(_open[parent].second > entry.second)) break;
    _open[index] = std::move(_open[parent]);
    index = parent;
  }
  _open[index] = std::move(entry);
}

template <class NodeType, class Records, class Callbacks>
size_t __KVRAStar<NodeType, Records, Callbacks>::lowerChild(size_t left) const {
  return left + static_cast<size_t>(_open[left].second > _open[left + 1].second);
}

template <class NodeType, class Records, class Callbacks>
NodeType __KVRAStar<NodeType, Records, Callbacks>::pop() {
  NodeType top = std::move(_open.front().first);
  Entry entry = std::move(_open.back());
  _open.pop_back();
  const size_t size = _open.size();
  if (size == 0) return top;
  size_t index = 0;
  size_t left = 1;
  // Where both children are there, the one taken (the right only when it is lower) is picked by
  // arithmetic: a branch on it would be mispredicted half the time. Where all four grandchildren are
  // there too, the lower child of each child is picked before it is known which child is taken, so
  // that a level's loads wait on the position above it, not on the comparison there.
  if (left + 1 < size) {
    size_t child = lowerChild(left);
    for (;;) {
      const bool deep = 2 * left + 4 < size;
      size_t next = 0;
      if (deep) {
        const size_t first = lowerChild(2 * left + 1);
        const size_t second = lowerChild(2 * left + 3);
        next = first ^ ((first ^ second) & (size_t{0} - (child - left)));
      }
      if (_open[child].second > entry.second) break;
      _open[index] = std::move(_open[child]);
      index = child;
      left = 2 * index + 1;
      if (left + 1 >= size) break;
      child = deep ? next : lowerChild(left);
    }
  }
  if (left + 1 == size && !(_open[left].second > entry.second)) {  // a last, lone child
    _open[index] = std::move(_open[left]);
    index = left;
  }
  _open[index] = std::move(entry);
  return top;
}

template <class NodeType, class Records, class Callbacks>
std::vector<NodeType> __KVRAStar<NodeType, Records, Callbacks>::pathTo(const NodeType& goal) {
  std::vector<NodeType> path{goal};
  for (Record* record = _records.find(goal); record && record->hasParent; record = _records.find(record->parent)) {
    path.push_back(record->parent);
  }
  return std::vector<NodeType>(path.rbegin(), path.rend());
}

template <class NodeType, class Records, class Callbacks>
std::vector<NodeType> __KVRAStar<NodeType, Records, Callbacks>::findPath(const NodeType& start) {
  _records.clear();
  _open.clear();
  Record first;
  first.h = _callbacks.heuristic(start);
  first.f = first.h;
  _records.add(start, first);
  push(start, first.f);
  while (!_open.empty()) {
    const NodeType node = pop();
    Record& record = *_records.find(node);
    if (record.closed) continue;
    if (_callbacks.goal(node)) return pathTo(node);
    record.closed = true;
    // Copies: adding records below may move this one.
    const double g = record.g;
    const NodeType from = record.hasParent ? record.parent : NodeType{};
    _moves.clear();
    _callbacks.neighbors(node, from, _moves);
    // Read once: the list stays as neighbors wrote it while the callbacks below run, which the compiler
    // cannot know, so it would load it again after every call.
    const NodeType* const moves = _moves.data();
    const size_t count = _moves.size();
    for (size_t place = 0; place < count; ++place) {
      const NodeType& neighbor = moves[place];
      Record* found = _records.find(neighbor);
      if (!found) {
        Record created;
        created.h = _callbacks.heuristic(neighbor);
        created.g = g + cost(node, neighbor, place);
        created.f = created.g + created.h;
        created.hasParent = true;
        created.parent = node;
        const double f = created.f;
        _records.add(neighbor, std::move(created));
        push(neighbor, f);
      } else if (!found->closed && g + lowerCost(node, neighbor, place) < found->g) {
        // Otherwise no cost at or above the bound could improve it: rounding of the sum only grows with
        // the cost.
        const double tentative = g + cost(node, neighbor, place);
        if (found->g > tentative) {
          found->parent = node;
          found->hasParent = true;
          found->g = tentative;
          found->f = tentative + found->h;
          push(neighbor, found->f);
        }
      }
    }
  }
  KVR_LOG_VERBOSE("Failed to reach goal, path could not be found");
  return {};
}
