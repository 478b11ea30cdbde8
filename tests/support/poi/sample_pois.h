// Points of interest of the sample campus (a subset of its 84), with their French default texts and
// their translations, located in latitude and longitude around the campus origin, for the search,
// ordering and manager tests. Every call makes new objects without translators.
#pragma once

#include <memory>
#include <string>
#include <vector>

class __KVRPoi;
class __KVRTranslationData;

namespace KVR::test {

// The campus origin; local metres x east, y north of it.
constexpr double kOriginLatitude = 46.5200;
constexpr double kOriginLongitude = 6.6300;
constexpr int kSampleSiteId = 42;

std::vector<std::shared_ptr<__KVRPoi>> samplePois();

// One point of interest from the JSON text of its properties, at x, y local metres.
std::shared_ptr<__KVRPoi> makePoi(const std::string& properties, double x, double y);
// The same with a location that has no valid coordinates (as content without a usable geometry gives).
std::shared_ptr<__KVRPoi> makeUnplacedPoi(const std::string& properties);

// A JSON string literal of the text (quotes escaped; the texts here hold no other special character).
std::string quotedJson(const std::string& text);

// The point x metres east and y metres north of the origin.
double latitudeAt(double y);
double longitudeAt(double x);

// A translation data parsed from the JSON text of a "translations" value.
__KVRTranslationData parsedTranslations(const std::string& json);

// The translator chain of a load, on the given language, attached to every point of interest.
void attachTranslators(const std::vector<std::shared_ptr<__KVRPoi>>& pois, const std::string& language);

}  // namespace KVR::test
