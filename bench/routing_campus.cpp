/*
 * Generates a synthetic multi-building campus as a routing graph, first as GeoJSON text and then
 * as the internal graph with wall obstacles. A builder appends nodes to one vector, and a node's
 * index there is its identity: links store it and the feature ids are derived from it. Levels are
 * laid out building by building in ascending order, then shafts are joined, and bridges come last
 * because they need both buildings in place. The text can be returned as it is, or parsed and
 * converted to fill a campus with its graph, walls and room nodes.
 */
#include "routing_campus.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "content/json_to_graph_converter.h"
#include "geometry/bsp_tree.h"
#include "geometry/conversion_helper.h"
#include "geometry/multi_polygon.h"
#include "graph/internal_graph_helper.h"

namespace KVR::bench {
namespace {

// Metres in the campus plane. A level spans x 0..198 (corridor ends), y 0..60; buildings stand in a
// row, kBuildingPitch apart, so a bridge spans kBridgeGap metres.
constexpr double kBuildingPitch = 260.0;
// Follows from the pitch: a bridge runs from x 200 in one building to x -2 in the next, which is
// 260 - 2 = 258 in the first building's frame, so 258 - 200 = 58. Changing the pitch alone would
// make this value wrong.
constexpr double kBridgeGap = 58.0;
constexpr double kCorridorA = 20.0;
constexpr double kCorridorB = 40.0;
constexpr double kCorridorEnd = 198.0;
constexpr int kRoomsPerSide = 24;
constexpr double kWall = 0.1;     // half thickness
constexpr double kDoorGap = 0.6;  // half width
constexpr int kFirstBuildingId = 101;
// Levels count from 0. A shape with 3 levels gets the bridge on level 2 only, and one with 2
// levels gets none.
const int kBridgeLevels[] = {2, 6};

struct PortalKind {
  const char* typeCode;
  const char* name;
  double travelTime;
  bool accessible;
  bool comfortable;
};
const PortalKind kElevator{"elevator", "Elevator", 30.0, true, true};
const PortalKind kStairs{"stairs", "Stairs", 20.0, false, false};
const PortalKind kEscalator{"escalator", "Escalator", 15.0, false, true};
// The travel time is the span in metres itself, so it follows the gap.
const PortalKind kBridge{"bridge", "Bridge", kBridgeGap, true, true};

// Plain nodes leave the portal pointer null and the group at -1; both are set together for
// portals. Neighbours are walking links stored on both ends, while portal neighbours are directed,
// which is what makes escalators one-way.
struct Node {
  double x;
  double y;
  int building;
  int level;
  bool inRoom = false;
  std::vector<int> neighbors;
  // Points at one of the namespace constants above, so copying nodes or growing the vector never
  // leaves it dangling.
  const PortalKind* portal = nullptr;
  int group = -1;
  std::vector<int> portalNeighbors;
};

// One side of a corridor lined with rooms: where the doors are, the two rows of room nodes (nearest
// the door first), and the band of the rooms across y for their partition walls.
struct RoomBand {
  double corridorY;
  double doorY;
  double rows[2];
  double bandLow;
  double bandHigh;
};
const RoomBand kBands[] = {{kCorridorA, 19.0, {16.0, 12.0}, 0.0, 18.8},
                           {kCorridorA, 21.0, {24.0, 27.0}, 21.2, 29.8},
                           {kCorridorB, 39.0, {36.0, 33.0}, 30.2, 38.8},
                           {kCorridorB, 41.0, {44.0, 48.0}, 41.2, 60.0}};

double roomLeft(int room) { return 4.0 + 8.0 * room; }
// Doors sit in the middle of an 8 metre room. Room 0 has its door at x 8 and room 23 at x 192,
// always even, so a corridor node lies exactly opposite.
double doorX(int room) { return roomLeft(room) + 4.0; }

__KVRPolygon rectangle(double x0, double y0, double x1, double y1) {
  return __KVRPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {});
}

class CampusBuilder {
 public:
  explicit CampusBuilder(const CampusShape& shape) : _shape(shape) {}

  // Run once per builder: nodes, groups and shaft lists accumulate, so a second run would append a
  // duplicate campus. Levels must ascend, since escalators connect to the level built just before
  // and shaft lists use their position as the level.
  void build() {
    for (int building = 0; building < _shape.buildings; ++building) {
      for (int level = 0; level < _shape.levels; ++level) buildLevel(building, level);
      joinShafts(building);
    }
    // Needs the middle nodes of both neighbouring buildings, so it waits until every level exists.
    for (int building = 0; building + 1 < _shape.buildings; ++building) {
      for (int level : kBridgeLevels) {
        if (level < _shape.levels) bridge(building, level);
      }
    }
  }

  std::string document() const {
    std::string text = R"({"type": "FeatureCollection", "features": [)";
    for (size_t index = 0; index < _nodes.size(); ++index) {
      if (index > 0) text += ", ";
      appendFeature(text, static_cast<int>(index));
    }
    return text + "]}";
  }

  // The walls of one level, the same on every level of every building apart from the offset.
  static std::shared_ptr<__KVRTypedBspTree> levelWalls(double offsetX) {
    // Each band yields 25 door wall pieces and 25 partitions; four bands and the shared rear wall
    // make 201 rectangles.
    std::vector<__KVRPolygon> walls;
    const auto wall = [&](double x0, double y0, double x1, double y1) {
      walls.push_back(rectangle(offsetX + x0, y0, offsetX + x1, y1));
    };
    for (const RoomBand& band : kBands) {
      // Each piece runs from the end of one door opening to the start of the next. With doors at 8
      // and 16 the pieces are 4 to 7.4, 8.6 to 15.4 and so on, and the piece after the loop closes
      // the row from 192.6 to 196.
      double start = roomLeft(0);
      for (int room = 0; room < kRoomsPerSide; ++room) {
        wall(start, band.doorY - kWall, doorX(room) - kDoorGap, band.doorY + kWall);
        start = doorX(room) + kDoorGap;
      }
      wall(start, band.doorY - kWall, roomLeft(kRoomsPerSide), band.doorY + kWall);
      for (int room = 0; room <= kRoomsPerSide; ++room) {
        wall(roomLeft(room) - kWall, band.bandLow, roomLeft(room) + kWall, band.bandHigh);
      }
    }
    // Separates the back-to-back rooms between the corridors. It stops at x 4 and 196, leaving the
    // cross passages at x 0 and 198 open.
    wall(roomLeft(0), 30.0 - kWall, roomLeft(kRoomsPerSide), 30.0 + kWall);
    auto trees = std::make_shared<__KVRTypedBspTree>();
    trees->setTree("wall", std::make_shared<__KVRBspTree>(__KVRMultiPolygon(walls)));
    return trees;
  }

  const std::vector<Node>& nodes() const { return _nodes; }
  // Depends only on the index, so the written document and later lookups in the converted graph
  // agree on the id.
  static __KVRUuid nodeId(int index) { return numbered("00000000-0000-4000-8000-", index); }

 private:
  static __KVRUuid numbered(const char* prefix, int index) {
    // The prefix supplies 24 characters and the index 12 hex digits, giving the 36 of a UUID;
    // index 255 ends in 0000000000ff. Nodes and groups use different prefixes, so node 5 and group
    // 5 never share an id.
    char text[64];
    std::snprintf(text, sizeof(text), "%s%012x", prefix, index);
    return __KVRUuid::fromString(text);
  }
  static __KVRUuid groupId(int index) { return numbered("00000000-0000-4000-9000-", index); }

  // Takes x relative to the building and stores it in the campus plane. Returns an index rather
  // than a reference because later additions may reallocate the vector.
  int add(double x, double y, int building, int level) {
    Node node;
    node.x = x + kBuildingPitch * building;
    node.y = y;
    node.building = building;
    node.level = level;
    _nodes.push_back(node);
    return static_cast<int>(_nodes.size()) - 1;
  }
  void link(int a, int b) {
    _nodes[a].neighbors.push_back(b);
    _nodes[b].neighbors.push_back(a);
  }
  int addPortal(double x, double y, int building, int level, const PortalKind& kind, int group) {
    const int index = add(x, y, building, level);
    _nodes[index].portal = &kind;
    _nodes[index].group = group;
    return index;
  }
  int newGroup() { return _groups++; }
  // One group per building and shaft (or stair core), the same on every level.
  int shaftGroup(int building, int shaft) {
    // The first level to ask creates the group and later levels find it, which ties the portals of
    // one shaft together.
    const auto key = std::make_pair(building, shaft);
    const auto found = _shaftGroups.find(key);
    if (found != _shaftGroups.end()) return found->second;
    return _shaftGroups[key] = newGroup();
  }

  void buildLevel(int building, int level) {
    std::vector<int> corridorA;
    std::vector<int> corridorB;
    // Yields 100 nodes per corridor, 2 metres apart, so the node at x has index x / 2. Doors,
    // cross passages and escalators all rely on that spacing.
    for (double x = 0.0; x <= kCorridorEnd; x += 2.0) {
      corridorA.push_back(add(x, kCorridorA, building, level));
      corridorB.push_back(add(x, kCorridorB, building, level));
      if (corridorA.size() > 1) {
        link(corridorA[corridorA.size() - 2], corridorA.back());
        link(corridorB[corridorB.size() - 2], corridorB.back());
      }
    }
    // Joins the corridors at both ends with nine nodes from y 22 to 38. The end index doubles as
    // the position: 99 gives x 198.
    for (int end : {0, static_cast<int>(corridorA.size()) - 1}) {
      int previous = corridorA[end];
      for (double y = kCorridorA + 2.0; y < kCorridorB; y += 2.0) {
        const int node = add(2.0 * end, y, building, level);
        link(previous, node);
        previous = node;
        // Steps of 2.0 are exact in a double, so the equality does hit 30. The node is remembered
        // as the place where a bridge attaches; if the step skipped 30, the lookup for the bridge
        // would throw.
        if (y == 30.0) (end == 0 ? _westMiddle : _eastMiddle)[{building, level}] = node;
      }
      link(previous, corridorB[end]);
    }
    for (const RoomBand& band : kBands) {
      const std::vector<int>& corridor = band.corridorY == kCorridorA ? corridorA : corridorB;
      for (int room = 0; room < kRoomsPerSide; ++room) addRoom(building, level, band, room, corridor);
    }
    const int back = static_cast<int>(corridorA.size()) - 1;
    const auto shaftNode = [&](double x, double y, int corridorNode, const PortalKind& kind, int shaft) {
      const int node = addPortal(x, y, building, level, kind, shaftGroup(building, shaft));
      link(node, corridorNode);
      // Appended once per level in ascending order, so the position in the list equals the level.
      _shafts[{building, shaft}].push_back(node);
    };
    shaftNode(-2.0, kCorridorA, corridorA[0], kElevator, 0);
    shaftNode(kCorridorEnd + 2.0, kCorridorB, corridorB[back], kElevator, 1);
    shaftNode(-2.0, kCorridorB, corridorB[0], kStairs, 2);
    shaftNode(kCorridorEnd + 2.0, kCorridorA, corridorA[back], kStairs, 3);
    addEscalators(building, level, corridorA, corridorB);
  }

  void addRoom(int building, int level, const RoomBand& band, int room, const std::vector<int>& corridor) {
    const int door = add(doorX(room), band.doorY, building, level);
    // The door of room 0 at x 8 links to corridor index 4, that of room 1 at x 16 to index 8.
    link(door, corridor[static_cast<size_t>(doorX(room) / 2.0)]);
    // Two rows of three nodes, linked along rows and columns. The middle column shares the door's
    // x, so the door's link into the room runs straight through the opening. The door itself is
    // not marked as being in the room.
    int grid[2][3];
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 3; ++column) {
        grid[row][column] = add(roomLeft(room) + 2.0 + 2.0 * column, band.rows[row], building, level);
        _nodes[grid[row][column]].inRoom = true;
        if (column > 0) link(grid[row][column - 1], grid[row][column]);
        if (row > 0) link(grid[row - 1][column], grid[row][column]);
      }
    }
    link(door, grid[0][1]);
  }

  // Up from corridor A and down from corridor B, each between this level and the next; the arriving
  // node is a dead end for a walker who enters it from the corridor.
  void addEscalators(int building, int level, const std::vector<int>& corridorA, const std::vector<int>& corridorB) {
    const auto onCorridor = [&](double x, double y, const std::vector<int>& corridor, int group) {
      const int node = addPortal(x, y, building, level, kEscalator, group);
      // An escalator stands between two corridor nodes and links to both: x 101 gives indices 50
      // and 51, x 103 gives 51 and 52.
      link(node, corridor[static_cast<size_t>((x - 1.0) / 2.0)]);
      link(node, corridor[static_cast<size_t>((x + 1.0) / 2.0)]);
      return node;
    };
    // Uses the pending pairs from the level below, so it must come before they are overwritten
    // further down. Level 0 skips it, which also keeps a new building from connecting to the
    // previous building's last escalators.
    if (level > 0) {
      const int arriving = onCorridor(103.0, kCorridorA + 0.5, corridorA, _pendingUp.second);
      _nodes[_pendingUp.first].portalNeighbors.push_back(arriving);
      const int leaving = onCorridor(101.0, kCorridorB - 0.5, corridorB, _pendingDown.second);
      // The down escalator's arrival was created with the lower level, so here the link goes from
      // the new node to the older one. Nothing is added the other way.
      _nodes[leaving].portalNeighbors.push_back(_pendingDown.first);
    }
    // The top level starts no escalators, so every pending pair finds its partner on the next
    // level.
    if (level + 1 < _shape.levels) {
      const int up = newGroup();
      _pendingUp = {onCorridor(101.0, kCorridorA + 0.5, corridorA, up), up};
      const int down = newGroup();
      _pendingDown = {onCorridor(103.0, kCorridorB - 0.5, corridorB, down), down};
    }
  }

  // Elevators reach every level of their shaft, stairs the levels above and below.
  void joinShafts(int building) {
    for (int shaft = 0; shaft < 4; ++shaft) {
      const std::vector<int>& nodes = _shafts[{building, shaft}];
      for (size_t a = 0; a < nodes.size(); ++a) {
        for (size_t b = 0; b < nodes.size(); ++b) {
          const bool adjacent = a + 1 == b || b + 1 == a;
          // Shafts 0 and 1 are elevators, 2 and 3 stairs. With 8 levels an elevator node gets 7
          // portal neighbours, a stair node at most 2. Visiting ordered pairs records both
          // directions.
          if (a != b && (shaft < 2 || adjacent)) _nodes[nodes[a]].portalNeighbors.push_back(nodes[b]);
        }
      }
    }
  }

  void bridge(int building, int level) {
    const int group = newGroup();
    const int west = addPortal(kCorridorEnd + 2.0, 30.0, building, level, kBridge, group);
    const int east = addPortal(-2.0, 30.0, building + 1, level, kBridge, group);
    link(west, _eastMiddle.at({building, level}));
    link(east, _westMiddle.at({building + 1, level}));
    _nodes[west].portalNeighbors.push_back(east);
    _nodes[east].portalNeighbors.push_back(west);
  }

  void appendFeature(std::string& text, int index) const {
    const Node& node = _nodes[index];
    const __KVRGeoPoint point = __KVRConversionHelper::toExternalCoordinates({node.x, node.y}, campusCentre());
    // Must hold each formatted fragment in full, because snprintf would cut longer text and leave
    // broken JSON. Neighbour lists have no fixed length and are appended to the string directly.
    char buffer[512];
    // GeoJSON puts longitude before latitude. Eleven decimals of a degree resolve about a
    // micrometre, so rounding barely shifts the nodes when they are read back.
    std::snprintf(buffer, sizeof(buffer),
                  R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.11f, %.11f]}, )"
                  R"("properties": {"fid": "%s", "typeCode": "%s", "sid": %d, "bid": %d, "lvl": %d, "neighbors": [)",
                  point.getLon(), point.getLat(), nodeId(index).toString().c_str(),
                  node.portal ? node.portal->typeCode : "corridor-node", Campus::kSiteId,
                  kFirstBuildingId + node.building, node.level);
    text += buffer;
    for (size_t k = 0; k < node.neighbors.size(); ++k) {
      text +=
          std::string(k ? ", " : "") + R"({"fid": ")" + nodeId(node.neighbors[k]).toString() + R"(", "speed": 1.0})";
    }
    text += "]";
    if (node.portal) {
      text += R"(, "portalNeighbors": [)";
      for (size_t k = 0; k < node.portalNeighbors.size(); ++k) {
        text += std::string(k ? ", " : "") + R"({"fid": ")" + nodeId(node.portalNeighbors[k]).toString() + R"("})";
      }
      std::snprintf(buffer, sizeof(buffer),
                    R"(], "portalGroupId": "%s", "name": "%s", "travelTime": %.1f, "isAccessible": %s, )"
                    R"("isComfortable": %s)",
                    groupId(node.group).toString().c_str(), node.portal->name, node.portal->travelTime,
                    node.portal->accessible ? "true" : "false", node.portal->comfortable ? "true" : "false");
      text += buffer;
    }
    text += "}}";
  }

  CampusShape _shape;
  std::vector<Node> _nodes;
  int _groups = 0;
  std::map<std::pair<int, int>, int> _shaftGroups;
  std::map<std::pair<int, int>, std::vector<int>> _shafts;
  std::map<std::pair<int, int>, int> _westMiddle;
  std::map<std::pair<int, int>, int> _eastMiddle;
  std::pair<int, int> _pendingUp{-1, -1};    // node and group of the escalator leaving the level below
  std::pair<int, int> _pendingDown{-1, -1};  // the node the down escalator of this level arrives at
};

}  // namespace

const __KVRGeoPoint& campusCentre() {
  // Built on the first call, so it is ready even for callers that run during static
  // initialisation.
  static const __KVRGeoPoint centre(47.3769, 8.5417);
  return centre;
}

std::string campusGraphDocument(const CampusShape& shape) {
  CampusBuilder builder(shape);
  builder.build();
  return builder.document();
}

Campus makeCampus(const CampusShape& shape, const CampusStage& stageDone) {
  // The callback is optional; an empty one is skipped. Stages are reported in order, each after
  // its work is done.
  const auto passed = [&stageDone](const char* stage) {
    if (stageDone) stageDone(stage);
  };
  CampusBuilder builder(shape);
  builder.build();
  Campus campus;
  passed("generated");
  __KVRJsonToGraphConverter converter;
  if (!converter.convertJson(builder.document(), Campus::kSiteId)) throw std::runtime_error("campus graph not read");
  passed("site graph");
  // Converts around the same centre that was used for writing, which brings the nodes back to the
  // campus plane where the walls are defined. A different centre would shift graph and walls
  // apart.
  campus.graph =
      __KVRInternalGraphHelper::toInternalSiteGraph(converter._siteGraphs.at(Campus::kSiteId), campusCentre());
  passed("internal graph");
  for (int building = 0; building < shape.buildings; ++building) {
    const int id = kFirstBuildingId + building;
    campus.configurations[id] = std::make_shared<__KVRConfiguration>(true);
    const auto walls = CampusBuilder::levelWalls(kBuildingPitch * building);
    // All levels of a building share one tree, so a change made through one level shows on the
    // others.
    for (int level = 0; level < shape.levels; ++level) campus.obstacles[id][level] = walls;
  }
  passed("walls");
  const std::vector<Node>& nodes = builder.nodes();
  for (size_t index = 0; index < nodes.size(); ++index) {
    if (!nodes[index].inRoom) continue;
    const __KVRUuid id = CampusBuilder::nodeId(static_cast<int>(index));
    campus.roomNodes.push_back(id);
    // Reads the position from the converted graph rather than the builder, so it matches what
    // routing sees. Ids and positions are pushed together and stay parallel; a node missing from
    // the graph throws.
    campus.roomPositions.push_back(campus.graph->_nodes.at(id)->_position);
  }
  return campus;
}

}  // namespace KVR::bench
