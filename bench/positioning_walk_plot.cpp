/*
 * Draws a walk as a column of SVG panels, one per distinct floor altitude. Floors are grouped by
 * altitude, panels are laid out from the highest down, and each is filled in a fixed order:
 * building outlines, obstacles, true track, fixes. SVG paints in document order, so the fixes end
 * up on top. All these shapes get their page coordinates from px(). The text is built in memory
 * and written to the file at the end.
 */
#include "positioning_walk_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/number_conversion.h"

namespace KVR::bench {

namespace {

using KVR::test::EstimatedFix;
using KVR::test::SitePlan;
using KVR::test::TruthRecord;

constexpr double kScale = 12;  // px per metre
constexpr double kMargin = 30;
struct Panel {
  double altitude;
  double top;  // px
  KVR::test::PlanFrame frame;  // m, the site's outline
};

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string px(double x, double y, const Panel& panel) {
  // Plan y grows northwards but SVG y grows downwards, so y is measured from the north edge. With
  // west 0, north 20 and top 60, the point (2.5, 18) gives 30 + 2.5 * 12 = 60 and 60 + 2 * 12 =
  // 84, so "60.0,84.0".
  return number(kMargin + (x - panel.frame.west) * kScale) + "," + number(panel.top + (panel.frame.north - y) * kScale);
}

std::string polyline(const std::vector<__KVRPoint>& points, const Panel& panel) {
  std::string text;
  for (const __KVRPoint& p : points) text += px(p.x, p.y, panel) + " ";
  return text;
}

// Floor altitude of an estimate: its level, or the ground of the first building outdoors.
double altitudeOf(const EstimatedFix& fix, const SitePlan& plan) {
  const double altitude = plan.floorAltitude(fix.building, fix.level);
  // The fallback reads the first building, so the plan must have at least one.
  return altitude != KVR::kUnsetCoordinate ? altitude : plan.buildings().front().groundAltitude;
}

}  // namespace

bool writeWalkPlot(const std::string& path, const SitePlan& plan, const std::vector<TruthRecord>& truth,
                   const std::vector<EstimatedFix>& fixes, const std::string& title) {
  // Keys are compared exactly, so two floors share a panel only when their altitudes are the same
  // double.
  std::map<double, std::vector<std::pair<int, int>>> floors;  // altitude -> levels
  for (const auto& building : plan.buildings()) {
    for (int level : building.levels) floors[plan.floorAltitude(building.id, level)].emplace_back(building.id, level);
  }
  const KVR::test::PlanFrame& frame = plan.frame();
  const double panelHeight = (frame.north - frame.south) * kScale + 2 * kMargin;
  std::vector<Panel> panels;
  for (auto it = floors.rbegin(); it != floors.rend(); ++it) {
    // The size is read before the push, so it is the new panel's index. For a site 20 m from north
    // to south a panel is 20 * 12 + 60 = 300 px high, and the tops are 60, 360, 660.
    panels.push_back({it->first, 2 * kMargin + static_cast<double>(panels.size()) * panelHeight, frame});
  }
  std::ostringstream svg;
  const double width = (frame.east - frame.west) * kScale + 2 * kMargin;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
      << 2 * kMargin + panelHeight * static_cast<double>(panels.size()) << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n<text x=\"" << kMargin << "\" y=\"" << kMargin
      << "\" font-size=\"16\">" << title << "</text>\n";
  for (const Panel& panel : panels) {
    // The panels were made from this map's keys, so the lookup finds an entry and adds none.
    const auto& levels = floors[panel.altitude];
    std::string names;
    for (const auto& [building, level] : levels) names += " " + std::to_string(building) + "/" + std::to_string(level);
    svg << "<text x=\"" << kMargin << "\" y=\"" << panel.top - 6 << "\" font-size=\"13\">floor at "
        << number(panel.altitude) << " m:" << names << "</text>\n";
    for (const auto& building : plan.buildings()) {
      svg << "<polygon points=\"" << polyline(building.outline, panel)
          << "\" fill=\"#f4f4f4\" stroke=\"#999\" stroke-width=\"1\"/>\n";
    }
    for (const auto& obstacle : plan.obstacles()) {
      if (std::find(levels.begin(), levels.end(), std::make_pair(obstacle.building, obstacle.level)) == levels.end()) {
        continue;
      }
      const char* fill = obstacle.typeCode == "void" ? "none" : "#bbb";
      svg << "<polygon points=\"" << polyline(obstacle.ring, panel) << "\" fill=\"" << fill
          << "\" stroke=\"#888\" stroke-width=\"0.5\"/>\n";
    }
    std::vector<__KVRPoint> track;
    for (const TruthRecord& t : truth) {
      // Half a metre of tolerance ties a truth record to a floor. Leaving the floor ends the
      // current line, so a walker who comes back later starts a new one instead of being joined by
      // a false straight stroke. Records between floors, as on a ride, appear in no panel.
      if (std::fabs(t.altitude - panel.altitude) < 0.5) {
        track.push_back({t.x, t.y});
      } else if (!track.empty()) {
        svg << "<polyline points=\"" << polyline(track, panel) << "\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"/>\n";
        track.clear();
      }
    }
    if (!track.empty()) {
      svg << "<polyline points=\"" << polyline(track, panel) << "\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"/>\n";
    }
    for (const EstimatedFix& fix : fixes) {
      if (std::fabs(altitudeOf(fix, plan) - panel.altitude) >= 0.5) continue;
      const std::string at = px(fix.x, fix.y, panel);
      // px() returns "x,y"; the split depends on the decimal sign being a point, so that the first
      // comma is the separator.
      const auto comma = at.find(',');
      svg << "<circle cx=\"" << at.substr(0, comma) << "\" cy=\"" << at.substr(comma + 1) << "\" r=\"2.5\" fill=\""
          << (fix.type == KVR::test::FixType::Indoor ? "#1f6fd1" : "#e07b00") << "\" fill-opacity=\""
          << (fix.isActive ? 0.8 : 0.3) << "\"/>\n";
    }
  }
  svg << "</svg>\n";
  std::ofstream file(path);
  file << svg.str();
  return static_cast<bool>(file);
}

}  // namespace KVR::bench
