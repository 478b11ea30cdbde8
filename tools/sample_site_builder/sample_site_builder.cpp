// velmora_sample_site_builder <layout.json> <content directory>: writes the sample site's content
// documents from its hand-written layout in local metres. Coordinates go through the library's own
// conversion about the layout's origin, identifiers are name-based UUIDs from the foundation's MD5,
// and the versions follow the layout's revision (100 * revision + the type's code).
#include <algorithm>
#include <cmath>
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

struct Failure {
  std::string text;
};

const JsonValue& member(const JsonValue& object, const char* key) {
  if (object.type == JsonValueType::Object) {
    for (const JsonEntry* entry = object.firstEntry(); entry; entry = entry->next) {
      if (std::string(entry->key) == key) return entry->value;
    }
  }
  throw Failure{std::string("layout: missing \"") + key + "\""};
}

bool has(const JsonValue& object, const char* key) {
  for (const JsonEntry* entry = object.firstEntry(); object.type == JsonValueType::Object && entry; entry = entry->next) {
    if (std::string(entry->key) == key) return true;
  }
  return false;
}

std::vector<const JsonValue*> elements(const JsonValue& array) {
  std::vector<const JsonValue*> values;
  for (const JsonEntry* entry = array.type == JsonValueType::Array ? array.firstEntry() : nullptr; entry;
       entry = entry->next) {
    values.push_back(&entry->value);
  }
  return values;
}

int integer(const JsonValue& value) { return static_cast<int>(value.number); }
std::string text(const JsonValue& value) { return value.type == JsonValueType::String ? value.text() : ""; }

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
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  } else {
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
  double x0, y0, x1, y1;
};

Rect rect(const JsonValue& corners) {
  const std::vector<const JsonValue*> v = elements(corners);
  if (v.size() != 4) throw Failure{"layout: a rect needs x0, y0, x1, y1"};
  return {v[0]->number, v[1]->number, v[2]->number, v[3]->number};
}

using Interval = std::pair<double, double>;

// The parts of the merged intervals that no gap covers.
std::vector<Interval> uncovered(std::vector<Interval> spans, std::vector<Interval> gaps) {
  std::sort(spans.begin(), spans.end());
  std::vector<Interval> merged;
  for (const Interval& span : spans) {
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
      if (gap.second <= span.first || gap.first >= span.second) continue;
      if (gap.first - span.first > 0.01) out.push_back({span.first, gap.first});
      span.first = gap.second;
    }
    if (span.second - span.first > 0.01) out.push_back(span);
  }
  return out;
}

// One wall line: horizontal ('H', at y) or vertical ('V', at x), the coordinate in millimetres.
using Line = std::pair<char, long>;

Line lineOf(const Rect& box, char side) {
  switch (side) {
    case 'S': return {'H', std::lround(box.y0 * 1000)};
    case 'N': return {'H', std::lround(box.y1 * 1000)};
    case 'W': return {'V', std::lround(box.x0 * 1000)};
    default: return {'V', std::lround(box.x1 * 1000)};
  }
}

// An obstacle before it is written: its kind and rectangle.
struct Solid {
  std::string typeCode;
  Rect box;
};

constexpr double kFacade = 0.3;
constexpr double kWall = 0.15;

// The walls, facade pieces and solid blocks of one level, in generation order.
class LevelObstacles {
 public:
  LevelObstacles(const Rect& outline, int level) : _outline(outline), _level(level) {}

  void addRooms(const JsonValue& rooms) {
    for (const JsonValue* room : elements(rooms)) {
      if (has(*room, "open") && member(*room, "open").type == JsonValueType::True) continue;
      const Rect box = rect(member(*room, "rect"));
      for (char side : {'S', 'N', 'W', 'E'}) {
        const Line line = lineOf(box, side);
        if (onFacade(line)) continue;
        const bool horizontal = line.first == 'H';
        _lines[line].push_back(horizontal ? Interval{box.x0, box.x1} : Interval{box.y0, box.y1});
      }
      if (!has(*room, "doors")) continue;
      for (const JsonValue* door : elements(member(*room, "doors"))) {
        const std::vector<const JsonValue*> d = elements(*door);
        _gaps[lineOf(box, text(*d.at(0)).at(0))].push_back({d.at(1)->number, d.at(2)->number});
      }
    }
  }

  void addExteriorDoors(const JsonValue& doors) {
    for (const JsonValue* door : elements(doors)) {
      for (const JsonValue* level : elements(member(*door, "levels"))) {
        if (integer(*level) != _level) continue;
        _exteriorGaps[text(member(*door, "side")).at(0)].push_back(
            {member(*door, "from").number, member(*door, "to").number});
      }
    }
  }

  void addSolids(const JsonValue& solids) {
    for (const JsonValue* solid : elements(solids)) {
      const std::vector<const JsonValue*> s = elements(*solid);
      _solids.push_back({text(*s.at(0)), rect(*s.at(1))});
    }
  }

  std::vector<Solid> all() const {
    std::vector<Solid> out = facades();
    for (const auto& [line, spans] : _lines) {
      const auto gaps = _gaps.find(line);
      const double at = line.second / 1000.0;
      for (const Interval& piece : uncovered(spans, gaps == _gaps.end() ? std::vector<Interval>{} : gaps->second)) {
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
    const double at = line.second / 1000.0;
    const double low = line.first == 'H' ? _outline.y0 : _outline.x0;
    const double high = line.first == 'H' ? _outline.y1 : _outline.x1;
    return std::fabs(at - low - kFacade) < 1e-6 || std::fabs(high - kFacade - at) < 1e-6;
  }

  std::vector<Solid> facades() const {
    const Rect& o = _outline;
    const std::vector<std::pair<char, Rect>> bands = {
        {'S', {o.x0, o.y0, o.x1, o.y0 + kFacade}},
        {'N', {o.x0, o.y1 - kFacade, o.x1, o.y1}},
        {'W', {o.x0, o.y0 + kFacade, o.x0 + kFacade, o.y1 - kFacade}},
        {'E', {o.x1 - kFacade, o.y0 + kFacade, o.x1, o.y1 - kFacade}}};
    std::vector<Solid> out;
    for (const auto& [side, band] : bands) {
      const bool horizontal = side == 'S' || side == 'N';
      const auto gaps = _exteriorGaps.find(side);
      for (const Interval& piece : uncovered({horizontal ? Interval{band.x0, band.x1} : Interval{band.y0, band.y1}},
                                             gaps == _exteriorGaps.end() ? std::vector<Interval>{} : gaps->second)) {
        out.push_back({"facade", horizontal ? Rect{piece.first, band.y0, piece.second, band.y1}
                                            : Rect{band.x0, piece.first, band.x1, piece.second}});
      }
    }
    return out;
  }

  Rect _outline;
  int _level;
  std::map<Line, std::vector<Interval>> _lines;
  std::map<Line, std::vector<Interval>> _gaps;
  std::map<char, std::vector<Interval>> _exteriorGaps;
  std::vector<Solid> _solids;
};

Rect bounds(const JsonValue& corners) {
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
  explicit Builder(const JsonValue& layout)
      : _layout(layout),
        _origin(member(member(layout, "origin"), "lat").number, member(member(layout, "origin"), "lon").number),
        _revision(integer(member(layout, "revision"))) {}

  void write(const std::string& directory) {
    __KVRFileHelper::createDirectories(directory + "/42");
    const std::string site = std::to_string(integer(member(member(_layout, "site"), "id")));
    __KVRFileHelper::createDirectories(directory + "/" + site);
    save(directory + "/sites.json", sites());
    save(directory + "/" + site + "/obstacles.json", obstacles());
    save(directory + "/" + site + "/graphs.json", R"({"type": "FeatureCollection", "features": []})" "\n");
    save(directory + "/" + site + "/pois.json", pois());
    save(directory + "/beacons.json", beacons());
    save(directory + "/codecs.json", written(member(_layout, "codecs")) + "\n");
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
    std::snprintf(buffer, sizeof buffer, "[%.8f, %.8f]", geo.getLon(), geo.getLat());
    return buffer;
  }

  // A closed ring of the corners in their order.
  std::string ring(const JsonValue& corners) const {
    std::string out = "[[";
    const std::vector<const JsonValue*> points = elements(corners);
    for (const JsonValue* point : points) out += position(*point) + ", ";
    return out + position(*points.front()) + "]]";
  }

  std::string polygon(const JsonValue& corners) const {
    return R"({"type": "Polygon", "coordinates": )" + ring(corners) + "}";
  }

  // A name-based identifier: the MD5 of the site's external id and the name, shaped as a version-3 UUID.
  std::string uuid(const std::string& name) const {
    __KVRMD5 md5;
    md5.update(text(member(member(_layout, "site"), "externalId")) + ":" + name);
    std::string hex = md5.hexDigest();
    hex[12] = '3';
    hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
  }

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
                      ",\n     \"geometry\": " + polygon(member(site, "outline")) + ",\n     \"buildings\": [";
    const std::vector<const JsonValue*> buildings = elements(member(_layout, "buildings"));
    for (size_t b = 0; b < buildings.size(); ++b) {
      const JsonValue& building = *buildings[b];
      out += std::string(b ? "," : "") + "\n       {\"buildingInternalIdentifier\": " +
             std::to_string(integer(member(building, "id"))) +
             ", \"buildingExternalIdentifier\": " + quoted(text(member(building, "externalId"))) +
             ", \"buildingTitle\": " + quoted(text(member(building, "title"))) + ",\n        \"data\": {\"geometry\": " +
             polygon(member(building, "outline")) + ", \"levels\": [";
      const std::vector<const JsonValue*> levels = elements(member(building, "levels"));
      for (size_t l = 0; l < levels.size(); ++l) {
        const std::vector<const JsonValue*> level = elements(*levels[l]);
        out += std::string(l ? ", " : "") + "{\"levelIndex\": " + std::to_string(integer(*level.at(0))) +
               ", \"levelTitle\": " + quoted(text(*level.at(1))) + "}";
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

  std::string obstacles() const {
    std::vector<std::string> features;
    for (const JsonValue* building : elements(member(_layout, "buildings"))) {
      const std::string code = text(member(*building, "externalId"));
      const JsonValue& everyLevel = member(*building, "everyLevel");
      for (const JsonValue* floor : elements(member(*building, "floors"))) {
        const int level = integer(member(*floor, "level"));
        LevelObstacles derived(bounds(member(*building, "outline")), level);
        derived.addExteriorDoors(member(*building, "exteriorDoors"));
        derived.addRooms(member(everyLevel, "rooms"));
        derived.addRooms(member(*floor, "rooms"));
        derived.addSolids(member(everyLevel, "solids"));
        derived.addSolids(member(*floor, "solids"));
        const std::vector<Solid> solids = derived.all();
        for (size_t i = 0; i < solids.size(); ++i) {
          char eid[32];
          std::snprintf(eid, sizeof eid, "%s%d-O%03zu", code.c_str(), level, i + 1);
          const std::string rest = ", \"sid\": " + std::to_string(integer(member(member(_layout, "site"), "id"))) +
                                   ", \"bid\": " + std::to_string(integer(member(*building, "id"))) +
                                   ", \"lvl\": " + std::to_string(level) + ", \"eid\": " + quoted(eid);
          features.push_back(feature(polygon(solids[i].box), eid, solids[i].typeCode, rest));
        }
        std::printf("obstacles %s%d: %zu\n", code.c_str(), level, solids.size());
      }
    }
    return collection(features);
  }

  std::string pois() const {
    std::vector<std::string> features;
    for (const JsonValue* poi : elements(member(_layout, "pois"))) {
      const std::string eid = text(member(*poi, "eid"));
      std::string rest = place(*poi) + ", \"eid\": " + quoted(eid) + ", \"name\": " + quoted(text(member(*poi, "name")));
      if (has(*poi, "translations")) rest += ", \"translations\": " + written(member(*poi, "translations"));
      features.push_back(feature(point(member(*poi, "at")), eid, text(member(*poi, "typeCode")), rest));
    }
    return collection(features);
  }

  std::string beacons() const {
    std::vector<std::string> features;
    for (const JsonValue* beacon : elements(member(_layout, "beacons"))) {
      const std::string eid = text(member(*beacon, "eid"));
      const std::string rest = place(*beacon) + ", \"eid\": " + quoted(eid) +
                               ", \"uuid\": " + quoted(text(member(*beacon, "uuid"))) +
                               ", \"major\": " + std::to_string(integer(member(*beacon, "major"))) +
                               ", \"minor\": " + std::to_string(integer(member(*beacon, "minor"))) + ", \"isEnabled\": true";
      features.push_back(feature(point(member(*beacon, "at")), eid, "beacon", rest));
    }
    return collection(features);
  }

  std::string levelGeofences() const {
    std::vector<std::string> features;
    for (const JsonValue* fence : elements(member(_layout, "levelGeofences"))) {
      const std::string eid = text(member(*fence, "eid"));
      features.push_back(feature(polygon(member(*fence, "ring")), eid, "geofence",
                                 place(*fence) + ", \"eid\": " + quoted(eid) +
                                     ", \"name\": " + quoted(text(member(*fence, "name")))));
    }
    return collection(features);
  }

  std::string globalGeofences() const {
    std::vector<std::string> features;
    for (const JsonValue* fence : elements(member(_layout, "globalGeofences"))) {
      const std::string eid = text(member(*fence, "eid"));
      const std::string circle = R"({"type": "Point", "coordinates": )" + position(member(*fence, "at")) +
                                 ", \"radius\": " + number(member(*fence, "radius").number) + "}";
      features.push_back(feature(circle, eid, "geofence",
                                 ", \"eid\": " + quoted(eid) + ", \"name\": " + quoted(text(member(*fence, "name")))));
    }
    return collection(features);
  }

  std::string featureTypes() const {
    std::string out = "[";
    const std::vector<const JsonValue*> types = elements(member(_layout, "featureTypes"));
    for (size_t i = 0; i < types.size(); ++i) {
      const std::vector<const JsonValue*> type = elements(*types[i]);
      out += std::string(i ? ",\n  " : "\n  ") + "{\"title\": " + quoted(text(*type.at(1))) +
             ", \"code\": " + quoted(text(*type.at(0))) + ", \"properties\": {\"class\": " + quoted(text(*type.at(2))) +
             (type.at(3)->type == JsonValueType::True ? ", \"isSearchable\": true" : "") + "}}";
    }
    return out + "\n]\n";
  }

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
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <layout.json> <content directory>\n", argv[0]);
    return 2;
  }
  std::string source = __KVRFileHelper::getContents(argv[1]);
  std::vector<char> buffer(source.begin(), source.end());
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue layout;
  char* end = nullptr;
  if (source.empty() || KVR::parseJson(buffer.data(), &end, layout, arena) != JsonParseResult::Ok) {
    std::fprintf(stderr, "%s is not a JSON document\n", argv[1]);
    return 1;
  }
  try {
    Builder(layout).write(argv[2]);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.text.c_str());
    return 1;
  }
  return 0;
}
