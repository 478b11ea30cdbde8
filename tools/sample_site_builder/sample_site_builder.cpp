// velmora_sample_site_builder <layout.json> <content directory>: writes the sample site's content
// documents from its hand-written layout in local metres. Coordinates go through the library's own
// conversion about the layout's origin, identifiers are name-based UUIDs from the foundation's MD5,
// and the versions follow the layout's revision (100 * revision + the type's code).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_helper.h"
#include "foundation/json_arena.h"
#include "foundation/json_reader.h"
#include "foundation/md5.h"
#include "geometry/conversion_helper.h"

namespace {

// Thrown by the helpers and classes below for a bad layout, an impossible graph or a file that
// cannot be written. main catches it, prints the text and ends with status 1.
struct Failure {
  std::string text;
};

// Looks a key up by linear scan; with duplicate keys the first one wins. A missing key or a value
// that is not an object throws, so calls can be nested without null checks. The returned reference
// points into the parsed layout and must not outlive it.
const JsonValue& member(const JsonValue& object, const char* key) {
  if (object.type == JsonValueType::Object) {
    for (const JsonEntry* entry = object.firstEntry(); entry; entry = entry->next) {
      if (std::string(entry->key) == key) return entry->value;
    }
  }
  throw Failure{std::string("layout: missing \"") + key + "\""};
}

// Tests presence and not the value: a key set to false or null counts as present. Callers that
// care about the value have to read it as well, as addRooms does for "open".
bool has(const JsonValue& object, const char* key) {
  for (const JsonEntry* entry = object.firstEntry(); object.type == JsonValueType::Object && entry; entry = entry->next) {
    if (std::string(entry->key) == key) return true;
  }
  return false;
}

// Gives an array's values random access by position, as pointers into the layout. Anything that is
// not an array gives an empty list, so loops over it do nothing, while at() on a missing position
// throws.
std::vector<const JsonValue*> elements(const JsonValue& array) {
  std::vector<const JsonValue*> values;
  for (const JsonEntry* entry = array.type == JsonValueType::Array ? array.firstEntry() : nullptr; entry;
       entry = entry->next) {
    values.push_back(&entry->value);
  }
  return values;
}

// The cast cuts towards zero, so 2.9 becomes 2; ids, levels and offsets are expected to be whole
// numbers in the layout.
int integer(const JsonValue& value) { return static_cast<int>(value.number); }
std::string text(const JsonValue& value) { return value.type == JsonValueType::String ? value.text() : ""; }

// Puts a backslash before quotes and backslashes and copies other bytes as they stand, so UTF-8
// text passes through unchanged.
std::string quoted(const std::string& raw) {
  std::string out = "\"";
  for (char c : raw) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string number(double value) {
  char buffer[64];
  // Whole values are printed without a decimal point, 3.0 as "3". The 1e15 limit keeps the cast
  // well inside the range of long long.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  } else {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
  }
  return buffer;
}

// A value of the layout written back as compact JSON, members in their order.
std::string written(const JsonValue& value) {
  switch (value.type) {
    case JsonValueType::Number: return number(value.number);
    case JsonValueType::String: return quoted(value.text());
    case JsonValueType::True: return "true";
    case JsonValueType::False: return "false";
    case JsonValueType::Null: return "null";
    case JsonValueType::Array:
    case JsonValueType::Object: {
      const bool object = value.type == JsonValueType::Object;
      std::string out = object ? "{" : "[";
      // Arrays and objects share this loop; an object only adds the key before each value. The
      // recursion ends at scalars, so nesting is followed as deep as the layout goes.
      for (const JsonEntry* entry = value.firstEntry(); entry; entry = entry->next) {
        if (entry != value.firstEntry()) out += ", ";
        if (object) out += quoted(entry->key) + ": ";
        out += written(entry->value);
      }
      return out + (object ? "}" : "]");
    }
  }
  return "null";
}

// An axis-aligned rectangle in local metres.
struct Rect {
  // x grows eastwards and y northwards, so side S lies at y0, N at y1, W at x0 and E at x1. Code
  // that takes widths as x1 - x0 relies on x0 being the smaller.
  double x0, y0, x1, y1;
};

// The four numbers are taken in the order given and are not swapped, so the layout must name the
// south-west corner first.
Rect rect(const JsonValue& corners) {
  const std::vector<const JsonValue*> v = elements(corners);
  if (v.size() != 4) throw Failure{"layout: a rect needs x0, y0, x1, y1"};
  return {v[0]->number, v[1]->number, v[2]->number, v[3]->number};
}

using Interval = std::pair<double, double>;

// The parts of the merged intervals that no gap covers.
std::vector<Interval> uncovered(std::vector<Interval> spans, std::vector<Interval> gaps) {
  // Sorting lets one pass join overlapping spans and cut the gaps from left to right. Spans {0,5}
  // and {5,10} with gaps {2,3} and {6,7} merge to {0,10} and give {0,2}, {3,6} and {7,10}.
  std::sort(spans.begin(), spans.end());
  std::vector<Interval> merged;
  for (const Interval& span : spans) {
    // The small tolerance joins spans that meet end to end, so the walls of two rooms in a row
    // become one piece. The max keeps the longer end when one span lies inside another.
    if (!merged.empty() && span.first <= merged.back().second + 1e-9) {
      merged.back().second = std::max(merged.back().second, span.second);
    } else {
      merged.push_back(span);
    }
  }
  std::sort(gaps.begin(), gaps.end());
  std::vector<Interval> out;
  for (Interval span : merged) {
    for (const Interval& gap : gaps) {
      // Skips gaps beside the remaining span, including one already swallowed by an earlier,
      // longer gap: after {1,5} the span starts at 5, and {2,3} has nothing left to cut.
      if (gap.second <= span.first || gap.first >= span.second) continue;
      // Remainders of 1 cm or less are dropped, so a door that reaches up to a corner leaves no
      // sliver of wall.
      if (gap.first - span.first > 0.01) out.push_back({span.first, gap.first});
      // A gap running past the end leaves first beyond second; the final test then sees a negative
      // length and adds nothing.
      span.first = gap.second;
    }
    if (span.second - span.first > 0.01) out.push_back(span);
  }
  return out;
}

// One wall line: horizontal ('H', at y) or vertical ('V', at x), the coordinate in millimetres.
using Line = std::pair<char, long>;

// Rounding to whole millimetres gives an exact map key. The north edge of one room and the south
// edge of the next, both at 12.3 m, become {'H', 12300} even if their doubles differ in the last
// bits, so their spans and doors meet under one key.
Line lineOf(const Rect& box, char side) {
  switch (side) {
    case 'S': return {'H', std::lround(box.y0 * 1000)};
    case 'N': return {'H', std::lround(box.y1 * 1000)};
    case 'W': return {'V', std::lround(box.x0 * 1000)};
    // East is the default, so any character other than S, N or W is treated as E.
    default: return {'V', std::lround(box.x1 * 1000)};
  }
}

// An obstacle before it is written: its kind and rectangle.
struct Solid {
  std::string typeCode;
  Rect box;
};

// Thicknesses in metres. A facade lies wholly inside the building outline, while a room wall is
// centred on its line and reaches 0.075 m to either side.
constexpr double kFacade = 0.3;
constexpr double kWall = 0.15;

// The walls, facade pieces and solid blocks of one level, in generation order.
class LevelObstacles {
 public:
  // The add methods only collect lines, gaps and solids, and all() computes the pieces from them.
  // Rooms and doors may therefore arrive in any order, but all() has to come after the last add.
  LevelObstacles(const Rect& outline, int level) : _outline(outline), _level(level) {}

  void addRooms(const JsonValue& rooms) {
    for (const JsonValue* room : elements(rooms)) {
      // An open area has no walls of its own, so neither its edges nor any doors it lists are
      // recorded.
      if (has(*room, "open") && member(*room, "open").type == JsonValueType::True) continue;
      const Rect box = rect(member(*room, "rect"));
      for (char side : {'S', 'N', 'W', 'E'}) {
        const Line line = lineOf(box, side);
        // The facade band already blocks this edge; a room wall here would double it and would
        // also close the exterior doors.
        if (onFacade(line)) continue;
        const bool horizontal = line.first == 'H';
        _lines[line].push_back(horizontal ? Interval{box.x0, box.x1} : Interval{box.y0, box.y1});
      }
      if (!has(*room, "doors")) continue;
      for (const JsonValue* door : elements(member(*room, "doors"))) {
        const std::vector<const JsonValue*> d = elements(*door);
        // The gap belongs to the line and not to the room, so a door listed by one room also opens
        // the wall its neighbour draws on the same line. A door on a facade line has no effect
        // here, since all() visits wall lines only; openings there come from addExteriorDoors.
        _gaps[lineOf(box, text(*d.at(0)).at(0))].push_back({d.at(1)->number, d.at(2)->number});
      }
    }
  }

  void addExteriorDoors(const JsonValue& doors) {
    for (const JsonValue* door : elements(doors)) {
      for (const JsonValue* level : elements(member(*door, "levels"))) {
        // A door may serve several levels, and this object keeps the openings of its own level.
        if (integer(*level) != _level) continue;
        _exteriorGaps[text(member(*door, "side")).at(0)].push_back(
            {member(*door, "from").number, member(*door, "to").number});
      }
    }
  }

  // A solid is [kind, rect] or, when one can step inside it (a lift's cabin in its shaft),
  // [kind, rect, doors]: then only its walls, of its kind, less the doors ([side, from, to]).
  void addSolids(const JsonValue& solids) {
    for (const JsonValue* solid : elements(solids)) {
      const std::vector<const JsonValue*> s = elements(*solid);
      const std::string kind = text(*s.at(0));
      const Rect box = rect(*s.at(1));
      // Without a door list the solid stays one filled block that nobody can enter.
      if (s.size() < 3) {
        _solids.push_back({kind, box});
        continue;
      }
      std::map<char, std::vector<Interval>> doors;
      for (const JsonValue* door : elements(*s.at(2))) {
        const std::vector<const JsonValue*> d = elements(*door);
        doors[text(*d.at(0)).at(0)].push_back({d.at(1)->number, d.at(2)->number});
      }
      const std::vector<Solid> walls = bands(box, kWall, doors, kind);
      _solids.insert(_solids.end(), walls.begin(), walls.end());
    }
  }

  // Returns facades first, then room walls in the order of their line keys, then solids in the
  // order added. The obstacle identifiers are numbered from this sequence, so changing it renames
  // obstacles.
  std::vector<Solid> all() const {
    std::vector<Solid> out = facades();
    for (const auto& [line, spans] : _lines) {
      const auto gaps = _gaps.find(line);
      const double at = line.second / 1000.0;
      for (const Interval& piece : uncovered(spans, gaps == _gaps.end() ? std::vector<Interval>{} : gaps->second)) {
        // Widens each remaining piece to a rectangle. A horizontal line at 5000 mm from x 0 to 4
        // with a door from 1 to 2 gives {0, 4.925, 1, 5.075} and {2, 4.925, 4, 5.075}.
        out.push_back({"wall", line.first == 'H' ? Rect{piece.first, at - kWall / 2, piece.second, at + kWall / 2}
                                                 : Rect{at - kWall / 2, piece.first, at + kWall / 2, piece.second}});
      }
    }
    out.insert(out.end(), _solids.begin(), _solids.end());
    return out;
  }

 private:
  // Room edges on the inner edge of the exterior band are the facade itself.
  bool onFacade(const Line& line) const {
    // For an outline from y 0 to 20 the facade's inner edges are at 0.3 and 19.7, so horizontal
    // room edges there are left to the facade. The tolerance absorbs the rounding of the
    // subtraction.
    const double at = line.second / 1000.0;
    const double low = line.first == 'H' ? _outline.y0 : _outline.x0;
    const double high = line.first == 'H' ? _outline.y1 : _outline.x1;
    return std::fabs(at - low - kFacade) < 1e-6 || std::fabs(high - kFacade - at) < 1e-6;
  }

  std::vector<Solid> facades() const { return bands(_outline, kFacade, _exteriorGaps, "facade"); }

  // The four sides of a rectangle as bands of the given thickness inside it, less the gaps per side.
  static std::vector<Solid> bands(const Rect& o, double thickness, const std::map<char, std::vector<Interval>>& gaps,
                                  const std::string& kind) {
    // South and north take the full width, and west and east are shortened by the thickness at
    // both ends, so no corner is covered twice. For a 10 by 8 m outline with 0.3 m bands, the west
    // piece runs from y 0.3 to 7.7.
    const std::vector<std::pair<char, Rect>> sides = {
        {'S', {o.x0, o.y0, o.x1, o.y0 + thickness}},
        {'N', {o.x0, o.y1 - thickness, o.x1, o.y1}},
        {'W', {o.x0, o.y0 + thickness, o.x0 + thickness, o.y1 - thickness}},
        {'E', {o.x1 - thickness, o.y0 + thickness, o.x1, o.y1 - thickness}}};
    std::vector<Solid> out;
    for (const auto& [side, band] : sides) {
      const bool horizontal = side == 'S' || side == 'N';
      const auto found = gaps.find(side);
      // Cuts the gaps along the band's long direction: x for south and north, y for west and east.
      // Gap positions are therefore layout coordinates and not offsets from the corner.
      for (const Interval& piece : uncovered({horizontal ? Interval{band.x0, band.x1} : Interval{band.y0, band.y1}},
                                             found == gaps.end() ? std::vector<Interval>{} : found->second)) {
        out.push_back({kind, horizontal ? Rect{piece.first, band.y0, piece.second, band.y1}
                                        : Rect{band.x0, piece.first, band.x1, piece.second}});
      }
    }
    return out;
  }

  Rect _outline;
  int _level;
  // Room edges per wall line, not yet merged: a wall shared by two rooms appears twice here, and
  // uncovered() makes it one.
  std::map<Line, std::vector<Interval>> _lines;
  std::map<Line, std::vector<Interval>> _gaps;
  // Exterior openings of this level by side letter, which is how bands() looks them up.
  std::map<char, std::vector<Interval>> _exteriorGaps;
  std::vector<Solid> _solids;
};

// Distance from a point to a rectangle (0 inside).
double distance(double x, double y, const Rect& box) {
  // Per axis at most one of the two differences is positive, and 0 wins between the edges. From
  // (5, 6) to a box spanning 0 to 2 on both axes the result is hypot(3, 4) = 5.
  const double dx = std::max({box.x0 - x, 0.0, x - box.x1});
  const double dy = std::max({box.y0 - y, 0.0, y - box.y1});
  return std::hypot(dx, dy);
}

// Whether the segment misses the rectangle grown by the margin (clipping of the segment against the box).
bool clear(double ax, double ay, double bx, double by, const Rect& box, double margin) {
  // t0 and t1 bound the part of the segment inside the grown box, as fractions of its length. Each
  // axis narrows that range; if it becomes empty the segment misses. From (0, 0) to (10, 0)
  // against a box with x 4 to 6 and y -1 to 1, the range stays 0.4 to 0.6, so the result is false.
  double t0 = 0, t1 = 1;
  const double d[2] = {bx - ax, by - ay};
  const double start[2] = {ax, ay};
  const double low[2] = {box.x0 - margin, box.y0 - margin};
  const double high[2] = {box.x1 + margin, box.y1 + margin};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment parallel to the axis would divide by zero. It either lies outside the box's range
    // for good or leaves t0 and t1 untouched.
    if (std::fabs(d[axis]) < 1e-12) {
      // Touching the boundary counts as clear, here and in the t0 >= t1 test below, so a path may
      // run exactly at the margin.
      if (start[axis] <= low[axis] || start[axis] >= high[axis]) return true;
      continue;
    }
    double ta = (low[axis] - start[axis]) / d[axis], tb = (high[axis] - start[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return true;
  }
  return false;
}

// One node of the routing graph in local metres.
struct Node {
  int building, level;
  double x, y;
  std::string typeCode;
  int group = -1;     // portal group index, -1 for walking nodes
  bool crowded = false;  // a node of a crowded open area
  std::string eid;
};

struct Edge {
  // Index into the graph's node list. It stays valid because nodes are only appended, never
  // removed or reordered.
  size_t to;
  double speed;
};

// The walking and portal graph of the site, derived from rooms, doors, walking areas and portal groups.
class RoutingGraph {
 public:
  using Obstacles = std::map<std::pair<int, int>, std::vector<Solid>>;

  // The order matters. Portals attach to the walking nodes made for the buildings, identify()
  // numbers the nodes once all of them exist, and check() uses those identifiers in its messages.
  // A graph that fails the check throws here, so no caller ever holds one.
  RoutingGraph(const JsonValue& layout, const Obstacles& obstacles) : _obstacles(obstacles) {
    for (const JsonValue* building : elements(member(layout, "buildings"))) addBuilding(*building);
    addPortals(member(layout, "portalGroups"));
    identify();
    check();
  }

  const std::vector<Node>& nodes() const { return _nodes; }
  const std::vector<Edge>& neighbours(size_t node) const { return _walks.at(node); }
  // Hops made by riding or climbing within a portal group, kept apart from the walking edges
  // because they are written under their own property.
  const std::vector<size_t>& portalNeighbours(size_t node) const { return _hops.at(node); }
  const std::vector<const JsonValue*>& groups() const { return _groups; }

 private:
  void addBuilding(const JsonValue& building) {
    const int id = integer(member(building, "id"));
    const JsonValue& everyLevel = member(building, "everyLevel");
    for (const JsonValue* floor : elements(member(building, "floors"))) {
      const int level = integer(member(*floor, "level"));
      std::vector<size_t> area, doors;
      // The spine and the open areas fill the area list first and linkArea joins them; closed
      // rooms follow in a second pass. addRoom links each door to the nearest node of that list,
      // so the list must be complete by then, and door and room nodes stay out of the open-area
      // linking.
      if (has(building, "spine")) addSpine(building, *floor, id, level, area);
      for (const JsonValue* rooms : {&member(everyLevel, "rooms"), &member(*floor, "rooms")}) {
        for (const JsonValue* room : elements(*rooms)) addArea(*room, id, level, area);
      }
      linkArea(area);
      for (const JsonValue* rooms : {&member(everyLevel, "rooms"), &member(*floor, "rooms")}) {
        for (const JsonValue* room : elements(*rooms)) addRoom(*room, id, level, area);
      }
    }
  }

  size_t add(int building, int level, double x, double y, const std::string& typeCode, bool crowded = false) {
    // A node of the same level within 1 cm is reused, so a door listed by two adjoining rooms
    // becomes one node that joins them. The existing node keeps its type and crowded flag,
    // whatever the new call asks for.
    for (size_t i = 0; i < _nodes.size(); ++i) {
      const Node& n = _nodes[i];
      if (n.building == building && n.level == level && std::hypot(n.x - x, n.y - y) < 0.01) return i;
    }
    // The three lists grow together: entry i of _walks and _hops belongs to node i.
    _nodes.push_back({building, level, x, y, typeCode, -1, crowded, ""});
    _walks.emplace_back();
    _hops.emplace_back();
    return _nodes.size() - 1;
  }

  void link(size_t a, size_t b, bool bothWays = true) {
    // The lower speed applies when both ends are crowded, so an edge leading out of a crowded area
    // keeps 1.0. The flags are read now, and setting them later does not change an existing edge.
    const double speed = _nodes[a].crowded && _nodes[b].crowded ? 0.8 : 1.0;
    auto once = [&](size_t from, size_t to) {
      // A pair that is already linked is left alone, which keeps its first speed and avoids
      // duplicate edges in the output.
      for (const Edge& e : _walks[from]) if (e.to == to) return;
      _walks[from].push_back({to, speed});
    };
    once(a, b);
    if (bothWays) once(b, a);
  }

  bool clearSegment(const Node& a, const Node& b, double margin) const {
    // Looks at the obstacles of a's level alone, so both nodes must be on the same level. A level
    // without an entry counts as free, whereas clearance() requires one.
    const auto found = _obstacles.find({a.building, a.level});
    if (found == _obstacles.end()) return true;
    for (const Solid& solid : found->second) {
      if (!clear(a.x, a.y, b.x, b.y, solid.box, margin)) return false;
    }
    return true;
  }

  double clearance(int building, int level, double x, double y) const {
    // The start value stands for "nothing near" and is what an obstacle list without entries
    // returns.
    double nearest = 1e300;
    for (const Solid& solid : _obstacles.at({building, level})) nearest = std::min(nearest, distance(x, y, solid.box));
    return nearest;
  }

  // The corridor spine: its fixed stations and the centre of every door in the corridor walls.
  void addSpine(const JsonValue& building, const JsonValue& floor, int id, int level, std::vector<size_t>& area) {
    const JsonValue& spine = member(building, "spine");
    const double y = member(spine, "y").number;
    std::vector<double> xs;
    for (const JsonValue* x : elements(member(spine, "x"))) xs.push_back(x->number);
    std::vector<double> walls;
    for (const JsonValue* wall : elements(member(spine, "corridor"))) walls.push_back(wall->number);
    for (const JsonValue* rooms : {&member(member(building, "everyLevel"), "rooms"), &member(floor, "rooms")}) {
      for (const JsonValue* room : elements(*rooms)) {
        if (!has(*room, "doors")) continue;
        const Rect box = rect(member(*room, "rect"));
        for (const JsonValue* door : elements(member(*room, "doors"))) {
          const std::vector<const JsonValue*> d = elements(*door);
          const char side = text(*d.at(0)).at(0);
          // The value means something for S and N doors only; onCorridor tests the side before it
          // is used, so doors in W and E walls add no station.
          const double at = side == 'S' ? box.y0 : box.y1;
          const bool onCorridor = (side == 'S' || side == 'N') &&
                                  std::any_of(walls.begin(), walls.end(), [&](double w) { return std::fabs(w - at) < 1e-6; });
          // A door from x 2 to 3 adds a station at 2.5, straight in front of it, so the way from
          // the corridor into the room crosses the wall line at a right angle.
          if (onCorridor) xs.push_back((d.at(1)->number + d.at(2)->number) / 2);
        }
      }
    }
    // Fixed stations and door centres arrive mixed; sorting them lets each one link to the next
    // along the corridor.
    std::sort(xs.begin(), xs.end());
    size_t previous = SIZE_MAX;
    for (double x : xs) {
      const size_t node = add(id, level, x, y, "path");
      // Two doors facing each other give the same x, and add() returns the same node for both. The
      // comparison prevents a link from the node to itself.
      if (previous != SIZE_MAX && previous != node) link(previous, node);
      previous = node;
      // The same index can enter the list twice, which linkArea allows for.
      area.push_back(node);
    }
  }

  // The nodes of an open area: given ones, or a 3.3 m lattice aligned with the spine kept 0.6 m off obstacles.
  void addArea(const JsonValue& room, int id, int level, std::vector<size_t>& area) {
    if (!has(room, "open")) return;
    const bool crowded = has(room, "crowded");
    if (has(room, "nodes")) {
      for (const JsonValue* point : elements(member(room, "nodes"))) {
        const std::vector<const JsonValue*> xy = elements(*point);
        area.push_back(add(id, level, xy.at(0)->number, xy.at(1)->number, "path", crowded));
      }
    }
    if (!has(room, "lattice")) return;
    const Rect box = rect(member(room, "rect"));
    constexpr double kStep = 3.3;
    // The lattice is anchored at x 1.2 and y 7.0 and not at the room's corner, so neighbouring
    // areas share one grid. For x0 = 10 the first column is 1.2 + 3.3 * 3 = 11.1, the first grid
    // line at or beyond the edge.
    for (double x = 1.2 + kStep * std::ceil((box.x0 - 1.2) / kStep); x <= box.x1; x += kStep) {
      for (double y = 7.0 + kStep * std::ceil((box.y0 - 7.0) / kStep); y <= box.y1; y += kStep) {
        // Rounding to millimetres removes the error that repeated addition of the step builds up.
        const double rx = std::round(x * 1000) / 1000, ry = std::round(y * 1000) / 1000;
        if (clearance(id, level, rx, ry) < 0.6) continue;
        const size_t node = add(id, level, rx, ry, "path", crowded);
        // add() ignores the flag when it returns an existing node, so it is merged here: a node on
        // the border of two areas is crowded if either area is.
        _nodes[node].crowded = _nodes[node].crowded || crowded;
        area.push_back(node);
      }
    }
  }

  // Open-area nodes link to their neighbours (lattice steps and diagonals, the ring's sides) when 0.3 m clear.
  void linkArea(const std::vector<size_t>& area) {
    for (size_t i = 0; i < area.size(); ++i) {
      for (size_t j = i + 1; j < area.size(); ++j) {
        const Node& a = _nodes[area[i]];
        const Node& b = _nodes[area[j]];
        // A lattice diagonal is 3.3 * 1.414 = 4.67 m and two straight steps are 6.6 m, so the 5.7
        // m limit accepts the first and rejects the second. The index comparison comes first,
        // which also spares passesNode a zero length.
        if (area[i] == area[j] || std::hypot(a.x - b.x, a.y - b.y) > 5.7 || passesNode(a, b, area)) continue;
        if (clearSegment(a, b, 0.3)) link(area[i], area[j]);
      }
    }
  }

  // Whether another node of the area lies on the segment (the link would skip it).
  bool passesNode(const Node& a, const Node& b, const std::vector<size_t>& area) const {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    for (size_t k : area) {
      const Node& c = _nodes[k];
      // The projection of c on the segment as a fraction of its length; the bounds of 0.01 and
      // 0.99 keep the end nodes themselves from counting. From (0, 0) to (5, 0) a node at (2.5,
      // 0.02) gives along 0.5 and off 0.02, so the link is refused and the path goes through that
      // node.
      const double along = ((c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y)) / (length * length);
      const double off = std::fabs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / length;
      if (along > 0.01 && along < 0.99 && off < 0.05) return true;
    }
    return false;
  }

  // Picks the closest candidate in a straight line that can be reached without crossing an
  // obstacle; on equal distance the earlier one stays. Finding none throws, because the node would
  // remain cut off from the graph.
  size_t nearest(const Node& from, const std::vector<size_t>& candidates, bool needClear = true) const {
    size_t best = SIZE_MAX;
    double bestDistance = 1e300;
    for (size_t c : candidates) {
      const Node& n = _nodes[c];
      const double d = std::hypot(n.x - from.x, n.y - from.y);
      // The margin is 0 because door nodes stand in the wall line itself, between the two wall
      // pieces, where a wider margin could reject them.
      if (d < bestDistance && (!needClear || clearSegment(from, n, 0.0))) {
        best = c;
        bestDistance = d;
      }
    }
    if (best == SIZE_MAX) throw Failure{"graph: no clear neighbour for a node at " + number(from.x) + ", " + number(from.y)};
    return best;
  }

  // A closed room: door nodes linked to the nearest walking node outside, room nodes linked to their nearest door.
  void addRoom(const JsonValue& room, int id, int level, const std::vector<size_t>& area) {
    // Open areas were handled by addArea. A closed room without doors gets no nodes, as nothing
    // could lead to them.
    if (has(room, "open") || !has(room, "doors")) return;
    const Rect box = rect(member(room, "rect"));
    std::vector<size_t> doors;
    for (const JsonValue* door : elements(member(room, "doors"))) {
      const std::vector<const JsonValue*> d = elements(*door);
      const char side = text(*d.at(0)).at(0);
      const double mid = (d.at(1)->number + d.at(2)->number) / 2;
      // The node lies on the wall line in the middle of the opening: a south door from 2 to 3 in a
      // room with y0 = 5 stands at (2.5, 5).
      const double x = side == 'W' ? box.x0 : side == 'E' ? box.x1 : mid;
      const double y = side == 'S' ? box.y0 : side == 'N' ? box.y1 : mid;
      const size_t node = add(id, level, x, y, "door");
      // The area list holds no door nodes, so a door leads to the corridor or an open area and
      // never straight to another door.
      link(node, nearest(_nodes[node], area));
      doors.push_back(node);
    }
    const double w = box.x1 - box.x0, h = box.y1 - box.y0;
    std::vector<size_t> inside;
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // A room up to 6 m long has one node in its centre. A longer one has two, at a quarter and
    // three quarters of its long side: a room 8 m wide starting at x 0 gets them at x 2 and 6.
    if (std::max(w, h) <= 6.0) {
      inside.push_back(add(id, level, cx, cy, "path"));
    } else if (w >= h) {
      inside.push_back(add(id, level, box.x0 + w / 4, cy, "path"));
      inside.push_back(add(id, level, box.x0 + 3 * w / 4, cy, "path"));
    } else {
      inside.push_back(add(id, level, cx, box.y0 + h / 4, "path"));
      inside.push_back(add(id, level, cx, box.y0 + 3 * h / 4, "path"));
    }
    if (inside.size() == 2) link(inside[0], inside[1]);
    // Each inner node takes its own nearest door, so in a long room the two may use different
    // ones.
    for (size_t node : inside) link(node, nearest(_nodes[node], doors));
  }

  // Portal nodes: hops within their group, and a walkable link to the nearest walking node of their level;
  // the arrival end of a one-way group only leads out onto its floor.
  void addPortals(const JsonValue& groups) {
    // Nodes below this count are walking nodes. Searching up to it keeps a portal from taking
    // another portal as its way onto the floor.
    const size_t walking = _nodes.size();
    for (const JsonValue* group : elements(groups)) {
      const int index = static_cast<int>(_groups.size());
      _groups.push_back(group);
      const bool oneWay = text(member(*group, "hops")) == "one-way";
      std::vector<size_t> members;
      for (const JsonValue* entry : elements(member(*group, "nodes"))) {
        const std::vector<const JsonValue*> n = elements(*entry);
        // Appended directly and not through add(), so a portal close to a walking node remains a
        // node of its own with its group index. _walks and _hops must grow here too.
        _nodes.push_back({integer(*n.at(0)), integer(*n.at(1)), n.at(2)->number, n.at(3)->number,
                          text(member(*group, "typeCode")), index, false, ""});
        _walks.emplace_back();
        _hops.emplace_back();
        members.push_back(_nodes.size() - 1);
      }
      for (size_t i = 0; i < members.size(); ++i) {
        const Node& portal = _nodes[members[i]];
        std::vector<size_t> candidates;
        for (size_t c = 0; c < walking; ++c) {
          if (_nodes[c].building == portal.building && _nodes[c].level == portal.level) candidates.push_back(c);
        }
        const size_t floor = nearest(portal, candidates);
        // In a one-way group the first node is the entrance and links to the floor in both
        // directions. Later nodes get an edge towards the floor and none back, so nobody can walk
        // onto the arrival end.
        if (oneWay && i == 0) {
          link(floor, members[i], true);
        } else {
          link(members[i], floor, !oneWay);
        }
        // Hops join neighbours in the listed order, so a lift over three levels is 0-1 and 1-2 and
        // a ride from 0 to 2 takes two hops. The order of "nodes" in the layout must follow the
        // floors.
        if (i + 1 < members.size()) {
          _hops[members[i]].push_back(members[i + 1]);
          if (!oneWay) _hops[members[i + 1]].push_back(members[i]);
        }
      }
    }
  }

  // Identifiers "<building><level>-G<nnn>" after sorting by level, x and y.
  void identify() {
    std::map<std::pair<int, int>, std::vector<size_t>> perLevel;
    // Sorts index lists and leaves the nodes in place, since edges and hops refer to positions in
    // _nodes.
    for (size_t i = 0; i < _nodes.size(); ++i) perLevel[{_nodes[i].building, _nodes[i].level}].push_back(i);
    for (auto& [place, members] : perLevel) {
      std::sort(members.begin(), members.end(), [&](size_t a, size_t b) {
        return std::make_pair(_nodes[a].x, _nodes[a].y) < std::make_pair(_nodes[b].x, _nodes[b].y);
      });
      for (size_t k = 0; k < members.size(); ++k) {
        char eid[32];
        // Numbers start at 1 on each level, as in "A2-G014". They follow position, so a new node
        // shifts the numbers behind it, and with them the fids derived from these names. Three
        // digits keep the text order used in graph() equal to the number order up to 999 nodes a
        // level.
        std::snprintf(eid, sizeof eid, "%s%d-G%03zu", place.first == 101 ? "A" : "B", place.second, k + 1);
        _nodes[members[k]].eid = eid;
      }
    }
  }

  // No node in an obstacle, no walking edge through one, and every walking node reachable from every other in
  // each mode (every portal; comfortable portals only; accessible portals only).
  void check() const {
    for (size_t i = 0; i < _nodes.size(); ++i) {
      const Node& n = _nodes[i];
      // A clearance of 0 covers both inside and on the edge, so a node must stand strictly off
      // each solid.
      if (clearance(n.building, n.level, n.x, n.y) <= 0) throw Failure{"graph: node " + n.eid + " lies in an obstacle"};
      for (const Edge& e : _walks[i]) {
        if (!clearSegment(n, _nodes[e.to], 0.0)) throw Failure{"graph: edge " + n.eid + " -> " + _nodes[e.to].eid + " crosses an obstacle"};
      }
    }
    for (const char* flag : {"", "isComfortable", "isAccessible"}) {
      // Each walking node is tried as a start, because one-way portals make reachability
      // directional: A reaching B does not show that B reaches A.
      for (size_t start = 0; start < _nodes.size(); ++start) {
        if (_nodes[start].group >= 0) continue;
        const std::vector<bool> seen = reached(start, flag);
        for (size_t i = 0; i < _nodes.size(); ++i) {
          // Portal nodes need not be reached, since a mode may exclude their group.
          if (_nodes[i].group < 0 && !seen[i]) {
            throw Failure{std::string("graph: ") + _nodes[i].eid + " (" + number(_nodes[i].x) + ", " + number(_nodes[i].y) + ") not reachable from " + _nodes[start].eid + " (" + flag + ")"};
          }
        }
      }
    }
  }

  std::vector<bool> reached(size_t start, const std::string& flag) const {
    // Walking nodes can be used in every mode; a portal needs its group's flag to be true, unless
    // the flag is empty, which admits all groups. The start is not tested, as check() begins at
    // walking nodes.
    auto usable = [&](size_t node) {
      const int group = _nodes[node].group;
      return group < 0 || flag.empty() || member(*_groups[group], flag.c_str()).type == JsonValueType::True;
    };
    std::vector<bool> seen(_nodes.size(), false);
    std::vector<size_t> stack = {start};
    seen[start] = true;
    while (!stack.empty()) {
      const size_t node = stack.back();
      stack.pop_back();
      std::vector<size_t> next;
      for (const Edge& e : _walks[node]) next.push_back(e.to);
      next.insert(next.end(), _hops[node].begin(), _hops[node].end());
      for (size_t n : next) {
        if (!seen[n] && usable(n)) {
          // Marked when pushed and not when popped, so each node enters the stack once and cycles
          // end.
          seen[n] = true;
          stack.push_back(n);
        }
      }
    }
    return seen;
  }

  // Held by reference, so the obstacle map must outlive the graph.
  const Obstacles& _obstacles;
  std::vector<Node> _nodes;
  std::vector<std::vector<Edge>> _walks;
  std::vector<std::vector<size_t>> _hops;
  // The layout's portal groups in reading order; Node::group is an index into this list.
  std::vector<const JsonValue*> _groups;
};

Rect bounds(const JsonValue& corners) {
  // Starts inside out, so that the first point replaces all four values. An outline that is not a
  // rectangle is widened to its bounding box, which is what facades and position coding then work
  // with.
  Rect box{1e300, 1e300, -1e300, -1e300};
  for (const JsonValue* point : elements(corners)) {
    const std::vector<const JsonValue*> xy = elements(*point);
    box = {std::min(box.x0, xy.at(0)->number), std::min(box.y0, xy.at(1)->number),
           std::max(box.x1, xy.at(0)->number), std::max(box.y1, xy.at(1)->number)};
  }
  return box;
}

class Builder {
 public:
  // Keeps a reference to the layout, which must outlive the builder. The origin is read once, and
  // local points written as longitude and latitude are converted about it.
  explicit Builder(const JsonValue& layout)
      : _layout(layout),
        _origin(member(member(layout, "origin"), "lat").number, member(member(layout, "origin"), "lon").number),
        _revision(integer(member(layout, "revision"))) {}

  void write(const std::string& directory) {
    const std::string site = std::to_string(integer(member(member(_layout, "site"), "id")));
    // Must run before the first save, which writes into these directories. Documents for the whole
    // client go to the top directory and those of the site into a folder named by its id.
    __KVRFileHelper::createDirectories(directory + "/" + site);
    save(directory + "/sites.json", sites());
    // Computed once and shared, so the obstacles written are the ones the graph is checked
    // against.
    const RoutingGraph::Obstacles perLevel = levelObstacles();
    save(directory + "/" + site + "/obstacles.json", obstacles(perLevel));
    // The constructor checks the graph before anything is saved here. A Failure stops the run, but
    // documents saved earlier remain on disk.
    save(directory + "/" + site + "/graphs.json", graph(RoutingGraph(_layout, perLevel)));
    save(directory + "/" + site + "/pois.json", pois());
    save(directory + "/beacons.json", beacons(transmitters()));
    save(directory + "/codecs.json", codecs());
    save(directory + "/" + site + "/geofences.json", levelGeofences());
    save(directory + "/geofences.json", globalGeofences());
    save(directory + "/featureTypes.json", featureTypes());
    save(directory + "/configurations.json", written(member(_layout, "configuration")) + "\n");
    save(directory + "/baseconfiguration.json", written(member(_layout, "baseConfiguration")) + "\n");
    save(directory + "/versions.json", clientVersions());
    save(directory + "/" + site + "/versions.json", siteVersions());
  }

 private:
  static void save(const std::string& path, const std::string& contents) {
    if (!__KVRFileHelper::createFile(path, contents)) throw Failure{"cannot write " + path};
  }

  // [lon, lat] of a local point, 8 decimals.
  std::string position(const JsonValue& point) const {
    const std::vector<const JsonValue*> xy = elements(point);
    if (xy.size() != 2) throw Failure{"layout: a point needs x and y"};
    return position(xy[0]->number, xy[1]->number);
  }

  std::string position(double x, double y) const {
    const __KVRGeoPoint geo = __KVRConversionHelper::toExternalCoordinates({x, y}, _origin);
    char buffer[64];
    // GeoJSON puts longitude first. Eight decimals of a degree are about a millimetre on the
    // ground.
    std::snprintf(buffer, sizeof buffer, "[%.8f, %.8f]", geo.getLon(), geo.getLat());
    return buffer;
  }

  // A closed ring of the corners in their order.
  std::string ring(const JsonValue& corners) const {
    std::string out = "[[";
    const std::vector<const JsonValue*> points = elements(corners);
    for (const JsonValue* point : points) out += position(*point) + ", ";
    // The first corner is repeated because a GeoJSON ring must end where it starts; the layout
    // lists each corner once.
    return out + position(*points.front()) + "]]";
  }

  std::string polygon(const JsonValue& corners) const {
    return R"({"type": "Polygon", "coordinates": )" + ring(corners) + "}";
  }

  // A name-based identifier: the MD5 of the site's external id and the name, shaped as a version-3 UUID.
  std::string uuid(const std::string& name) const {
    __KVRMD5 md5;
    // The same site and name give the same identifier on every run, so references between
    // documents hold without a stored table. Changing the site's external id changes every
    // identifier.
    md5.update(text(member(member(_layout, "site"), "externalId")) + ":" + name);
    std::string hex = md5.hexDigest();
    hex[12] = '3';
    // The variant digit must be 8, 9, a or b. Keeping the low two bits of the hash digit chooses
    // among them: "f" is 15, 15 & 3 = 3, which gives "b".
    hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
  }

  // A fragment and not an object: it starts with a comma because it continues a property list that
  // is already open.
  std::string place(const JsonValue& item) const {
    return ", \"sid\": " + std::to_string(integer(member(member(_layout, "site"), "id"))) +
           ", \"bid\": " + std::to_string(integer(member(item, "building"))) +
           ", \"lvl\": " + std::to_string(integer(member(item, "level")));
  }

  static std::string collection(const std::vector<std::string>& features) {
    std::string out = "{\n  \"type\": \"FeatureCollection\",\n  \"features\": [";
    for (size_t i = 0; i < features.size(); ++i) out += std::string(i ? ",\n    " : "\n    ") + features[i];
    return out + (features.empty() ? "]\n}\n" : "\n  ]\n}\n");
  }

  // geometry is finished JSON, and rest must be empty or begin with a comma, since it is appended
  // straight after the type code. The fid is derived from eid, so each feature needs an eid of its
  // own within the site, whatever its kind.
  std::string feature(const std::string& geometry, const std::string& eid, const std::string& typeCode,
                      const std::string& rest) const {
    return R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": {"fid": ")" + uuid(eid) +
           R"(", "typeCode": )" + quoted(typeCode) + rest + "}}";
  }

  std::string point(const JsonValue& at) const { return R"({"type": "Point", "coordinates": )" + position(at) + "}"; }

  std::string sites() const {
    const JsonValue& site = member(_layout, "site");
    std::string out = "{\n  \"sites\": [\n    {\"siteInternalIdentifier\": " + std::to_string(integer(member(site, "id"))) +
                      ", \"siteExternalIdentifier\": " + quoted(text(member(site, "externalId"))) +
                      ", \"siteTitle\": " + quoted(text(member(site, "title"))) +
                      ",\n     \"siteExtraData\": " + written(member(site, "extraData")) +
                      ",\n     \"geometry\": " + polygon(member(site, "outline")) + ",\n     \"buildings\": [";
    const std::vector<const JsonValue*> buildings = elements(member(_layout, "buildings"));
    for (size_t b = 0; b < buildings.size(); ++b) {
      const JsonValue& building = *buildings[b];
      out += std::string(b ? "," : "") + "\n       {\"buildingInternalIdentifier\": " +
             std::to_string(integer(member(building, "id"))) +
             ", \"buildingExternalIdentifier\": " + quoted(text(member(building, "externalId"))) +
             ", \"buildingTitle\": " + quoted(text(member(building, "title"))) + ",\n        \"data\": {\"geometry\": " +
             polygon(member(building, "outline")) + ", \"buildingExtraData\": " + written(member(building, "extraData")) +
             ", \"buildingUtcTimeOffsetSeconds\": " + std::to_string(integer(member(building, "utcOffsetSeconds"))) +
             ",\n         \"levels\": [";
      const std::vector<const JsonValue*> levels = elements(member(building, "levels"));
      for (size_t l = 0; l < levels.size(); ++l) {
        const std::vector<const JsonValue*> level = elements(*levels[l]);
        // A level entry is [index, long title, description]. Its short title is the index as text,
        // and each level repeats the building's outline as its geometry.
        out += std::string(l ? ",\n           " : "") + "{\"levelIndex\": " + std::to_string(integer(*level.at(0))) +
               ", \"levelShortTitle\": " + quoted(std::to_string(integer(*level.at(0)))) +
               ", \"levelLongTitle\": " + quoted(text(*level.at(1))) +
               ", \"levelDescription\": " + quoted(text(*level.at(2))) +
               ", \"geometry\": " + polygon(member(building, "outline")) + "}";
      }
      out += "]}}";
    }
    return out + "\n     ]}\n  ]\n}\n";
  }

  // Counter-clockwise closed ring of a rectangle, starting at its SW corner.
  std::string polygon(const Rect& box) const {
    const double corners[5][2] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}};
    std::string out = R"({"type": "Polygon", "coordinates": [[)";
    for (int i = 0; i < 5; ++i) out += std::string(i ? ", " : "") + position(corners[i][0], corners[i][1]);
    return out + "]]}";
  }

  // The obstacles of every level, in generation order.
  RoutingGraph::Obstacles levelObstacles() const {
    RoutingGraph::Obstacles out;
    for (const JsonValue* building : elements(member(_layout, "buildings"))) {
      const JsonValue& everyLevel = member(*building, "everyLevel");
      for (const JsonValue* floor : elements(member(*building, "floors"))) {
        const int level = integer(member(*floor, "level"));
        LevelObstacles derived(bounds(member(*building, "outline")), level);
        derived.addExteriorDoors(member(*building, "exteriorDoors"));
        // Shared rooms and the floor's own rooms go into one object, so a door in either opens a
        // wall they have in common. Walls are later ordered by their lines, but solids keep this
        // order, which decides their numbers.
        derived.addRooms(member(everyLevel, "rooms"));
        derived.addRooms(member(*floor, "rooms"));
        derived.addSolids(member(everyLevel, "solids"));
        derived.addSolids(member(*floor, "solids"));
        out[{integer(member(*building, "id")), level}] = derived.all();
      }
    }
    return out;
  }

  std::string externalId(int building) const {
    for (const JsonValue* b : elements(member(_layout, "buildings"))) {
      if (integer(member(*b, "id")) == building) return text(member(*b, "externalId"));
    }
    throw Failure{"layout: no building " + std::to_string(building)};
  }

  std::string place(int building, int level) const {
    return ", \"sid\": " + std::to_string(integer(member(member(_layout, "site"), "id"))) +
           ", \"bid\": " + std::to_string(building) + ", \"lvl\": " + std::to_string(level);
  }

  std::string obstacles(const RoutingGraph::Obstacles& perLevel) const {
    std::vector<std::string> features;
    for (const auto& [where, solids] : perLevel) {
      const std::string code = externalId(where.first);
      for (size_t i = 0; i < solids.size(); ++i) {
        char eid[32];
        // The number is the position in the level's list, so the first obstacle of level 1 in a
        // building "B" is "B1-O001". Adding one in the middle renames those behind it.
        std::snprintf(eid, sizeof eid, "%s%d-O%03zu", code.c_str(), where.second, i + 1);
        features.push_back(feature(polygon(solids[i].box), eid, solids[i].typeCode,
                                   place(where.first, where.second) + ", \"eid\": " + quoted(eid)));
      }
      std::printf("obstacles %s%d: %zu\n", code.c_str(), where.second, solids.size());
    }
    return collection(features);
  }

  std::string graph(const RoutingGraph& graph) const {
    std::vector<std::string> features;
    size_t edges = 0;
    const std::vector<Node>& nodes = graph.nodes();
    // Sorts indices and not nodes, because edges and portal hops are stored as positions in the
    // unsorted list.
    std::vector<size_t> order(nodes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nodes[a].eid < nodes[b].eid; });
    for (size_t i : order) {
      const Node& node = nodes[i];
      std::string rest = place(node.building, node.level) + ", \"eid\": " + quoted(node.eid) + ", \"neighbors\": [";
      for (size_t k = 0; k < graph.neighbours(i).size(); ++k) {
        const Edge& edge = graph.neighbours(i)[k];
        // A neighbour is written as the fid computed from its eid, which equals the one feature()
        // gives that node.
        rest += std::string(k ? ", " : "") + "{\"fid\": \"" + uuid(nodes[edge.to].eid) + "\", \"speed\": " + number(edge.speed) + "}";
      }
      rest += "]";
      // Counts directed edges, so a link walkable both ways adds two.
      edges += graph.neighbours(i).size();
      if (node.group >= 0) {
        const JsonValue& group = *graph.groups()[static_cast<size_t>(node.group)];
        rest += ", \"portalNeighbors\": [";
        for (size_t k = 0; k < graph.portalNeighbours(i).size(); ++k) {
          rest += std::string(k ? ", " : "") + "{\"fid\": \"" + uuid(nodes[graph.portalNeighbours(i)[k]].eid) + "\"}";
        }
        // The prefix keeps group names apart from feature names that go through the same hash, so
        // a group and a feature with equal eids still get different identifiers.
        rest += "], \"portalGroupId\": \"" + uuid("portal-group/" + text(member(group, "eid"))) + "\"";
        if (has(group, "name")) rest += ", \"name\": " + quoted(text(member(group, "name")));
        rest += ", \"travelTime\": " + number(member(group, "travelTime").number) +
                ", \"isAccessible\": " + written(member(group, "isAccessible")) +
                ", \"isComfortable\": " + written(member(group, "isComfortable"));
      }
      features.push_back(feature(R"({"type": "Point", "coordinates": )" + position(node.x, node.y) + "}", node.eid,
                                 node.typeCode, rest));
    }
    std::printf("graph: %zu nodes, %zu walking edges\n", nodes.size(), edges);
    return collection(features);
  }

  // A rectangle's polygon with a clockwise rectangular hole.
  std::string polygon(const Rect& box, const Rect& hole) const {
    // The corners run SW, NW, NE, SE, opposite to the outer ring, as GeoJSON expects for a hole.
    const double holeCorners[5][2] = {
        {hole.x0, hole.y0}, {hole.x0, hole.y1}, {hole.x1, hole.y1}, {hole.x1, hole.y0}, {hole.x0, hole.y0}};
    std::string out = polygon(box);
    out.resize(out.size() - 2);  // drop the outer ring's closing "]}"
    out += ", [";
    for (int i = 0; i < 5; ++i) out += std::string(i ? ", " : "") + position(holeCorners[i][0], holeCorners[i][1]);
    return out + "]]}";
  }

  std::string poiGeometry(const JsonValue& poi) const {
    // A point of interest is a point unless it has a rectangle, and a hole is looked at only
    // together with one.
    if (!has(poi, "rect")) return point(member(poi, "at"));
    if (has(poi, "hole")) return polygon(rect(member(poi, "rect")), rect(member(poi, "hole")));
    return polygon(rect(member(poi, "rect")));
  }

  std::string pois() const {
    static const char* const kFreeProperties[] = {"openingHours", "capacity", "floorLabel"};
    std::vector<std::string> features;
    for (const JsonValue* poi : elements(member(_layout, "pois"))) {
      const std::string eid = text(member(*poi, "eid"));
      // A point of interest without a building belongs to the site as a whole and carries the site
      // id alone.
      std::string rest = has(*poi, "building") ? place(*poi)
                                               : ", \"sid\": " + std::to_string(integer(member(member(_layout, "site"), "id")));
      rest += ", \"eid\": " + quoted(eid) + ", \"name\": " + quoted(text(member(*poi, "name")));
      if (has(*poi, "description")) rest += ", \"description\": " + quoted(text(member(*poi, "description")));
      if (has(*poi, "keywords")) rest += ", \"keywords\": " + written(member(*poi, "keywords"));
      if (has(*poi, "translations")) rest += ", \"translations\": " + written(member(*poi, "translations"));
      for (const char* key : kFreeProperties) {
        // Copied as JSON and not as text, so numbers, arrays and objects keep their type. A
        // property the layout lacks is left out and not written as null.
        if (has(*poi, key)) rest += ", " + quoted(key) + ": " + written(member(*poi, key));
      }
      features.push_back(feature(poiGeometry(*poi), eid, text(member(*poi, "typeCode")), rest));
    }
    std::printf("points of interest: %zu\n", features.size());
    return collection(features);
  }

  // One physical transmitter: what it sends and where it hangs.
  struct Transmitter {
    std::string eid;
    int building, level;
    double x, y;
    std::string uuid;
    int major, minor;  // as transmitted
    // An unmapped transmitter is left out of beacons.json but stays in the radio simulation's
    // list. Disabled is different: the beacon is written with isEnabled false.
    bool enabled, mapped;
    double mountHeight, txPower;
  };

  // Family K: looked up by (uuid, major, minor); one major per level, the same positions on every level
  // except the moved ones, and the disabled ones still mapped.
  void lookupBeacons(const JsonValue& family, std::vector<Transmitter>& out) const {
    const int building = integer(member(family, "building"));
    const std::string code = externalId(building);
    for (const JsonValue* levelValue : elements(member(family, "levels"))) {
      const int level = integer(*levelValue);
      const std::vector<const JsonValue*> positions = elements(member(family, "positions"));
      for (size_t i = 0; i < positions.size(); ++i) {
        // The minor is the position's place in the list, from 1, and is the same on every level.
        // Inserting a position in the middle renumbers the later ones.
        const int minor = static_cast<int>(i) + 1;
        double x = elements(*positions[i]).at(0)->number, y = elements(*positions[i]).at(1)->number;
        for (const JsonValue* moved : elements(member(family, "moved"))) {
          const std::vector<const JsonValue*> m = elements(*moved);
          // A moved entry is [level, minor, x, y] and replaces the shared position on that level
          // only. If several match, the last one holds.
          if (integer(*m.at(0)) == level && integer(*m.at(1)) == minor) x = m.at(2)->number, y = m.at(3)->number;
        }
        bool enabled = true;
        for (const JsonValue* off : elements(member(family, "disabled"))) {
          const std::vector<const JsonValue*> d = elements(*off);
          enabled = enabled && !(integer(*d.at(0)) == level && integer(*d.at(1)) == minor);
        }
        char eid[32];
        std::snprintf(eid, sizeof eid, "BK-%s%d-%02d", code.c_str(), level, minor);
        // With a base of 100, level 2 sends major 102, so the major tells the levels apart while
        // minors repeat.
        out.push_back({eid, building, level, x, y, text(member(family, "uuid")),
                       integer(member(family, "majorBase")) + level, minor, enabled, true,
                       member(family, "mountHeight").number, member(family, "txPower").number});
      }
    }
  }

  // Families P and E: the position in the building frame (x northwards from corner 0 to corner 3, y eastwards
  // from corner 0 to corner 1) quantised to 8 bits each; minor = xq * 256 + yq, major = building * 16 + level.
  // The position is the decoded one, so lookup and field decoding agree. An encrypted family sends its ids
  // XOR the key (minor under the low 16 bits, major under the high 16 bits).
  void positionCoded(int building, int level, const JsonValue& positions, const std::string& prefix, const JsonValue& family,
                     double mountHeight, std::vector<Transmitter>& out) const {
    Rect outline{};
    for (const JsonValue* b : elements(member(_layout, "buildings"))) {
      if (integer(member(*b, "id")) == building) outline = bounds(member(*b, "outline"));
    }
    const double north = outline.y1 - outline.y0, east = outline.x1 - outline.x0;
    const bool encrypted = has(family, "key");
    const uint32_t key = encrypted ? static_cast<uint32_t>(member(family, "key").number) : 0;
    const std::vector<const JsonValue*> points = elements(positions);
    for (size_t i = 0; i < points.size(); ++i) {
      const double x = elements(*points[i]).at(0)->number, y = elements(*points[i]).at(1)->number;
      // A point 10 m north in a 40 m deep building gives 256 * 10 / 40 = 64. A point on the far
      // edge would give 256, which does not fit in 8 bits, so the clamp makes it 255.
      const int xq = std::clamp(static_cast<int>(std::lround(256 * (y - outline.y0) / north)), 0, 255);
      const int yq = std::clamp(static_cast<int>(std::lround(256 * (x - outline.x0) / east)), 0, 255);
      char eid[32];
      std::snprintf(eid, sizeof eid, "%s-%s%d-%02zu", prefix.c_str(), externalId(building).c_str(), level, i + 1);
      // With xq = 64 and yq = 64 the minor is 64 * 256 + 64 = 16448 before the key is applied. A
      // family without a key uses 0, and XOR with 0 changes nothing.
      const int minor = (xq * 256 + yq) ^ static_cast<int>(key & 0xFFFF);
      // The level takes the low four bits: building 101 on level 2 gives 101 * 16 + 2 = 1618.
      // Masking lets a basement level in, with -1 stored as 15.
      const int major = (building * 16 + (level & 0xF)) ^ static_cast<int>(key >> 16);
      // Goes back from the codes to metres, 40 * 64 / 256 = 10, so the stored position can differ
      // from the layout's by the rounding. Families with a key are marked as not mapped.
      out.push_back({eid, building, level, outline.x0 + east * yq / 256, outline.y0 + north * xq / 256,
                     text(member(family, "uuid")), major, minor, true, !encrypted, mountHeight,
                     member(family, "txPower").number});
    }
  }

  // Rebuilds the full list on each call from the layout alone, so the content, the simulation and
  // the expected counts agree.
  std::vector<Transmitter> transmitters() const {
    std::vector<Transmitter> out;
    const JsonValue& families = member(_layout, "beacons");
    lookupBeacons(member(families, "lookup"), out);
    const JsonValue& coded = member(families, "positionCoded");
    for (const JsonValue* level : elements(member(coded, "levels"))) {
      // Numbering restarts at 01 in each call, so the eids stay distinct only while a level is
      // listed once.
      positionCoded(integer(member(coded, "building")), integer(member(*level, "level")), member(*level, "positions"), "BP",
                    coded, member(*level, "mountHeight").number, out);
    }
    const JsonValue& encrypted = member(families, "encrypted");
    positionCoded(integer(member(encrypted, "building")), integer(member(encrypted, "level")), member(encrypted, "positions"),
                  "BE", encrypted, member(encrypted, "mountHeight").number, out);
    return out;
  }

  std::string beacons(const std::vector<Transmitter>& all) const {
    std::vector<std::string> features;
    for (const Transmitter& t : all) {
      if (!t.mapped) continue;
      const std::string rest = place(t.building, t.level) + ", \"eid\": " + quoted(t.eid) + ", \"uuid\": " + quoted(t.uuid) +
                               ", \"major\": " + std::to_string(t.major) + ", \"minor\": " + std::to_string(t.minor) +
                               ", \"isEnabled\": " + (t.enabled ? "true" : "false") + ", \"txPower\": " + number(t.txPower) +
                               ", \"mountHeight\": " + number(t.mountHeight);
      features.push_back(feature(R"({"type": "Point", "coordinates": )" + position(t.x, t.y) + "}", t.eid, "beacon", rest));
    }
    std::printf("beacons: %zu mapped of %zu\n", features.size(), all.size());
    return collection(features);
  }

  // Every physical transmitter for the radio simulation, with local positions.
  static std::string radioBeacons(const std::vector<Transmitter>& all) {
    std::string out = "[";
    for (size_t i = 0; i < all.size(); ++i) {
      const Transmitter& t = all[i];
      char at[96];
      // Positions stay in local metres here, unlike in beacons.json, where they become longitude
      // and latitude.
      std::snprintf(at, sizeof at, "\"x\": %.4f, \"y\": %.4f", t.x, t.y);
      out += std::string(i ? ",\n  " : "\n  ") + "{\"eid\": " + quoted(t.eid) + ", \"building\": " +
             std::to_string(t.building) + ", \"level\": " + std::to_string(t.level) + ", " + at +
             ", \"mountHeight\": " + number(t.mountHeight) + ", \"uuid\": " + quoted(t.uuid) +
             ", \"major\": " + std::to_string(t.major) + ", \"minor\": " + std::to_string(t.minor) +
             ", \"txPower\": " + number(t.txPower) + ", \"mapped\": " + (t.mapped ? "true" : "false") +
             ", \"isEnabled\": " + (t.enabled ? "true" : "false") + ", \"transmitting\": true}";
    }
    return out + "\n]\n";
  }

 public:
  // Derives what it needs from the layout and does not depend on write() having run.
  void writeSimulation(const std::string& directory) const {
    __KVRFileHelper::createDirectories(directory);
    save(directory + "/rf-beacons.json", radioBeacons(transmitters()));
    save(directory + "/rf-materials.json", written(member(_layout, "radio")) + "\n");
    // The walks' points are metres about the layout's origin: the simulator needs it to place them.
    save(directory + "/origin.json", written(member(_layout, "origin")) + "\n");
    save(directory + "/expected.json", expected());
    for (const JsonValue* walk : elements(member(_layout, "walks"))) {
      // The walk's name becomes its file name, so it must differ from the names of the four
      // documents saved above.
      save(directory + "/" + text(member(*walk, "name")) + ".json", written(*walk) + "\n");
    }
  }

  // The counts the checks pin: obstacles per level, graph nodes and walking edges, beacons, points of interest,
  // geofences and feature types.
  std::string expected() const {
    const RoutingGraph::Obstacles perLevel = levelObstacles();
    std::string out = "{\n  \"obstacles\": {";
    size_t total = 0;
    for (const auto& [where, solids] : perLevel) {
      out += std::string(total ? ", " : "") + "\"" + externalId(where.first) + std::to_string(where.second) +
             "\": " + std::to_string(solids.size());
      total += solids.size();
    }
    // Builds the graph again, checks included, so these counts come from the same rules as
    // graphs.json and not from reading that file.
    const RoutingGraph graph(_layout, perLevel);
    size_t edges = 0;
    // Directed edges, the same way of counting as in graph().
    for (size_t i = 0; i < graph.nodes().size(); ++i) edges += graph.neighbours(i).size();
    size_t mapped = 0;
    for (const Transmitter& t : transmitters()) mapped += t.mapped ? 1 : 0;
    return out + ", \"total\": " + std::to_string(total) + "},\n  \"graphNodes\": " +
           std::to_string(graph.nodes().size()) + ",\n  \"graphWalkingEdges\": " + std::to_string(edges) +
           ",\n  \"portalGroups\": " + std::to_string(graph.groups().size()) +
           ",\n  \"mappedBeacons\": " + std::to_string(mapped) +
           ",\n  \"pointsOfInterest\": " + std::to_string(elements(member(_layout, "pois")).size()) +
           ",\n  \"levelGeofences\": " + std::to_string(elements(member(_layout, "levelGeofences")).size()) +
           ",\n  \"globalGeofences\": " + std::to_string(elements(member(_layout, "globalGeofences")).size()) +
           ",\n  \"featureTypes\": " + std::to_string(elements(member(_layout, "featureTypes")).size()) + "\n}\n";
  }

 private:
  std::string codecs() const {
    std::string out = "[";
    const std::vector<const JsonValue*> list = elements(member(_layout, "codecs"));
    for (size_t i = 0; i < list.size(); ++i) out += std::string(i ? ",\n  " : "\n  ") + written(*list[i]);
    return out + "\n]\n";
  }

  // A geofence's shape: a rectangle, or a circle about a local point or a latitude and longitude.
  std::string fenceGeometry(const JsonValue& fence) const {
    if (has(fence, "rect")) return polygon(rect(member(fence, "rect")));
    std::string centre;
    if (has(fence, "geo")) {
      const std::vector<const JsonValue*> geo = elements(member(fence, "geo"));
      char buffer[64];
      // The layout gives [latitude, longitude] and the output wants longitude first, hence the
      // swapped indices. These values are already geographic and skip the conversion about the
      // origin.
      std::snprintf(buffer, sizeof buffer, "[%.8f, %.8f]", geo.at(1)->number, geo.at(0)->number);
      centre = buffer;
    } else {
      centre = position(member(fence, "at"));
    }
    // GeoJSON has no circle, so one is written as a point with an additional radius member.
    return R"({"type": "Point", "coordinates": )" + centre + ", \"radius\": " + number(member(fence, "radius").number) + "}";
  }

  std::string fenceTitle(const JsonValue& fence) const {
    // A name takes precedence; without one a title is required, and member() throws if it is
    // missing too.
    return has(fence, "name") ? ", \"name\": " + quoted(text(member(fence, "name")))
                              : ", \"title\": " + quoted(text(member(fence, "title")));
  }

  std::string levelGeofences() const {
    std::vector<std::string> features;
    for (const JsonValue* fence : elements(member(_layout, "levelGeofences"))) {
      const std::string eid = text(member(*fence, "eid"));
      features.push_back(feature(fenceGeometry(*fence), eid, "geofence-level",
                                 place(*fence) + ", \"eid\": " + quoted(eid) + fenceTitle(*fence)));
    }
    return collection(features);
  }

  std::string globalGeofences() const {
    std::vector<std::string> features;
    for (const JsonValue* fence : elements(member(_layout, "globalGeofences"))) {
      const std::string eid = text(member(*fence, "eid"));
      features.push_back(feature(fenceGeometry(*fence), eid, "geofence-global", ", \"eid\": " + quoted(eid) + fenceTitle(*fence)));
    }
    return collection(features);
  }

  std::string featureTypes() const {
    std::string out = "[";
    const std::vector<const JsonValue*> types = elements(member(_layout, "featureTypes"));
    for (size_t i = 0; i < types.size(); ++i) out += std::string(i ? ",\n  " : "\n  ") + written(*types[i]);
    std::printf("feature types: %zu\n", types.size());
    return out + "\n]\n";
  }

  // Revision 3 gives a document with code 10 version 310. Raising the revision raises every
  // version at once, and codes must stay below 100 so that revisions do not overlap.
  std::string version(int code) const { return std::to_string(100 * _revision + code); }

  std::string clientVersions() const {
    return "{\n  \"data\": {\"configuration\": " + version(3) + ", \"beacon\": " + version(1) +
           ", \"site\": " + version(10) + ", \"globalGeofence\": " + version(8) + ", \"featureType\": " + version(12) +
           ", \"codec\": " + version(9) + ", \"cdnUrl\": " + quoted(text(member(_layout, "cdnUrl"))) + "}\n}\n";
  }

  std::string siteVersions() const {
    std::string out = "{\n  \"sites\": [\n    {\"siteInternalIdentifier\": " +
                      std::to_string(integer(member(member(_layout, "site"), "id"))) +
                      ", \"cdnUrl\": " + quoted(text(member(_layout, "cdnUrl"))) + ", \"buildings\": [";
    const std::vector<const JsonValue*> buildings = elements(member(_layout, "buildings"));
    for (size_t b = 0; b < buildings.size(); ++b) {
      // Each building gets the same numbers, since a revision covers the whole layout. Level
      // geofences use code 8, like the global ones in clientVersions().
      out += std::string(b ? "," : "") + "\n      {\"buildingInternalIdentifier\": " +
             std::to_string(integer(member(*buildings[b], "id"))) + ", \"data\": {\"poi\": " + version(0) +
             ", \"graph\": " + version(6) + ", \"obstacle\": " + version(2) + ", \"levelGeofence\": " + version(8) + "}}";
    }
    return out + "\n    ]}\n  ]\n}\n";
  }

  const JsonValue& _layout;
  __KVRGeoPoint _origin;
  int _revision;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <layout.json> <content directory> [<simulation directory>]\n", argv[0]);
    return 2;
  }
  std::string source = __KVRFileHelper::getContents(argv[1]);
  // The parser takes a writable, null-terminated buffer, so the text is copied out of the string.
  // Buffer and arena stay in scope until main ends, while the builder reads the parsed layout.
  std::vector<char> buffer(source.begin(), source.end());
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue layout;
  char* end = nullptr;
  // An empty text is reported the same way as a malformed one, before the parser is called.
  if (source.empty() || KVR::parseJson(buffer.data(), &end, layout, arena) != JsonParseResult::Ok) {
    std::fprintf(stderr, "%s is not a JSON document\n", argv[1]);
    return 1;
  }
  try {
    Builder builder(layout);
    builder.write(argv[2]);
    // The simulation files are optional and come last, so they are written only if the content
    // succeeded.
    if (argc == 4) builder.writeSimulation(argv[3]);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.text.c_str());
    return 1;
  }
  return 0;
}
