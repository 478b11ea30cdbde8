/*
 * Turns a table of rows into GeoJSON feature texts and parses each into a point of interest, so
 * the objects are built through their JSON constructor rather than field by field. For a row,
 * properties() writes the members, and readPoi() wraps them in a feature at the position of the
 * local metres, parses it and fills the translations in a second pass. makePoi() and
 * makeUnplacedPoi() take the same path with properties text from the caller. attachTranslators()
 * is a separate, later step that gives a whole list one shared chain.
 */
#include "sample_pois.h"

#include <cmath>
#include <sstream>

#include "parsed_json.h"
#include "poi_model/poi.h"
#include "poi_model/translation_data.h"
#include "poi_model/translator_composite.h"
#include "poi/translator_chain.h"

namespace KVR::test {

namespace {

// Length of one degree of latitude on a sphere; longitudeAt() shortens it by the cosine of the
// origin's latitude.
constexpr double kMetresPerDegree = 111195.0;

// One point of interest as plain literals. A text that does not apply must be "" and not null,
// because the writers below read its first character or build a string from it.
struct Row {
  const char* eid;
  int bid;  // 0: outdoor
  // Written only together with a non-zero bid, so the 0 of the outdoor rows never reaches the
  // JSON.
  int lvl;
  const char* type;
  // Local metres east and north of the campus origin, converted to degrees in readPoi().
  double x, y;
  const char* fr;
  const char* en;
  const char* de;
  const char* zhHant;
  const char* frDescription;
  const char* enDescription;
  // JSON arrays or texts; empty: none.
  const char* frKeywords;
  // Plain comma-separated text in these rows, which keywordMember() quotes; the French keywords
  // are pasted unquoted by properties() and so must already be a JSON array.
  const char* enKeywords;
  const char* deKeywords;
};

// clang-format off
const Row kRows[] = {
  {"A0-P01", 101, 0, "entrance", 1.2, 7.0, "Entrée principale", "Main entrance", "Haupteingang", "正門", "Entrée du bâtiment principal.", "Main building entrance.", "", "", ""},
  {"A0-P02", 101, 0, "reception", 5.5, 9.9, "Accueil", "Reception", "Empfang", "接待處", "Accueil et renseignements.", "Reception and information.", "", "", ""},
  {"A0-P03", 101, 0, "info-kiosk", 3.0, 7.8, "Borne d'information", "Information kiosk", "Infoterminal", "資訊站", "Plan interactif du campus.", "Interactive campus map.", "", "", ""},
  {"A0-P05", 101, 0, "atm", 0.8, 10.2, "Bancomat", "Cash machine", "Bancomat", "自動櫃員機", "Retrait d'espèces, CHF et EUR.", "Cash withdrawal, CHF and EUR.", R"(["argent", "retrait"])", "cash, money", "Geld, Bargeld"},
  {"A0-P07", 101, 0, "cafe", 13.0, 2.9, "Café de l'Atrium", "Atrium Café", "Café Atrium", "中庭咖啡館", "Boissons chaudes, sandwichs et pâtisseries.", "Hot drinks, sandwiches and pastries.", R"(["café", "boissons", "snack", "atrium"])", "coffee, drinks, snacks, atrium", "Kaffee, Getränke, Snacks"},
  {"A0-P09", 101, 0, "meeting-room", 23.8, 2.9, "Salle Léman", "Léman meeting room", "Besprechungsraum Léman", "Léman 會議室", "Salle de réunion équipée (écran, visioconférence).", "Meeting room with screen and video conferencing.", R"(["réunion", "salle"])", "meeting, room", "Besprechung, Raum"},
  {"A0-P12", 101, 0, "elevator-access", 17.25, 9.4, "Ascenseur A", "Elevator A", "Aufzug A", "電梯 A", "Ascenseur vers tous les étages.", "Elevator to every floor.", R"(["ascenseur", "lift"])", "elevator, lift", "Aufzug, Lift"},
  {"A0-P14", 101, 0, "restroom", 25.2, 11.8, "Toilettes", "Restrooms", "Toiletten", "洗手間", "Toilettes hommes et femmes, table à langer.", "Restrooms with baby changing table.", R"(["wc", "sanitaires", "toilettes"])", "wc, toilets, washroom", "WC, Toilette"},
  {"A0-P15", 101, 0, "restroom-accessible", 27.0, 10.0, "Toilettes accessibles", "Accessible restroom", "Barrierefreie Toilette", "無障礙洗手間", "Toilettes accessibles en fauteuil roulant.", "Wheelchair-accessible restroom.", R"(["wc", "handicapé", "accessible"])", "wc, accessible, wheelchair", "WC, rollstuhlgerecht"},
  {"A0-P16", 101, 0, "aed", 9.6, 9.2, "Défibrillateur", "Defibrillator (AED)", "Defibrillator (AED)", "自動體外除顫器", "Défibrillateur automatique externe.", "Automated external defibrillator.", R"(["urgence", "dae", "défibrillateur"])", "emergency, aed", "Notfall, AED"},
  {"A0-P17", 101, 0, "fire-extinguisher", 9.6, 5.0, "Extincteur", "Fire extinguisher", "Feuerlöscher", "滅火器", "Extincteur à poudre 6 kg.", "6 kg powder fire extinguisher.", R"(["feu", "incendie"])", "fire", "Feuer, Brand"},
  {"A1-P03", 101, 1, "library", 15.2, 2.9, "Bibliothèque", "Library", "Bibliothek", "圖書館", "Fonds documentaire et postes de travail.", "Collections and study desks.", R"(["livres", "lecture", "étude"])", "books, reading, study", "Bücher, Lesen"},
  {"A1-P04", 101, 1, "meeting-room", 23.8, 2.9, "Salle Jura", "Jura meeting room", "Besprechungsraum Jura", "Jura 會議室", "Salle de réunion équipée (écran, visioconférence).", "Meeting room with screen and video conferencing.", R"(["réunion", "salle"])", "meeting, room", "Besprechung, Raum"},
  {"A1-P05", 101, 1, "reading-room", 3.6, 11.1, "Salle de lecture", "Reading room", "Lesesaal", "閱覽室", "Salle de lecture silencieuse.", "Silent reading room.", "", "", ""},
  {"A1-P09", 101, 1, "elevator-access", 17.25, 9.4, "Ascenseur A", "Elevator A", "Aufzug A", "電梯 A", "Ascenseur vers tous les étages.", "Elevator to every floor.", R"(["ascenseur", "lift"])", "elevator, lift", "Aufzug, Lift"},
  {"A1-P11", 101, 1, "restroom", 25.2, 11.8, "Toilettes", "Restrooms", "Toiletten", "洗手間", "Toilettes hommes et femmes, table à langer.", "Restrooms with baby changing table.", R"(["wc", "sanitaires", "toilettes"])", "wc, toilets, washroom", "WC, Toilette"},
  {"A1-P14", 101, 1, "vending-machine", 6.0, 5.2, "Distributeur de boissons", "Drinks machine", "Getränkeautomat", "飲料販賣機", "Boissons fraîches et en-cas.", "Cold drinks and snacks.", "", "", ""},
  {"A2-P01", 101, 2, "auditorium", 6.1, 2.9, "Auditoire Dent-Blanche", "Dent-Blanche Auditorium", "Hörsaal Dent-Blanche", "Dent-Blanche 禮堂", "Auditoire de 180 places.", "Auditorium with 180 seats.", "", "", ""},
  {"A2-P07", 101, 2, "elevator-access", 17.25, 9.4, "Ascenseur A", "Elevator A", "Aufzug A", "電梯 A", "Ascenseur vers tous les étages.", "Elevator to every floor.", R"(["ascenseur", "lift"])", "elevator, lift", "Aufzug, Lift"},
  {"A2-P09", 101, 2, "restroom", 25.2, 11.8, "Toilettes", "Restrooms", "Toiletten", "洗手間", "Toilettes hommes et femmes, table à langer.", "Restrooms with baby changing table.", R"(["wc", "sanitaires", "toilettes"])", "wc, toilets, washroom", "WC, Toilette"},
  {"B0-P01", 102, 0, "exhibition-hall", 47.1, 7.0, "Halle d'exposition", "Exhibition hall", "Ausstellungshalle", "展覽廳", "Halle des expositions temporaires.", "Temporary exhibitions hall.", "", "", ""},
  {"B0-P11", 102, 0, "restroom", 56.3, 7.6, "Toilettes", "Restrooms", "Toiletten", "洗手間", "Toilettes hommes et femmes, table à langer.", "Restrooms with baby changing table.", R"(["wc", "sanitaires", "toilettes"])", "wc, toilets, washroom", "WC, Toilette"},
  {"B0-P13", 102, 0, "fire-extinguisher", 53.5, 9.6, "Extincteur", "Fire extinguisher", "Feuerlöscher", "滅火器", "Extincteur à poudre 6 kg.", "6 kg powder fire extinguisher.", R"(["feu", "incendie"])", "fire", "Feuer, Brand"},
  {"B1-P03", 102, 1, "exhibition-room", 55.8, 3.1, "Salle Lavaux", "Lavaux exhibition room", "Ausstellungsraum Lavaux", "Lavaux 展室", "Salle d'exposition temporaire, 1er niveau du Pavillon.", "Temporary exhibition room, Pavilion level 1.", R"(["exposition", "lavaux", "vignes"])", "exhibition, lavaux, vineyards", "Ausstellung, Lavaux"},
  {"B1-P07", 102, 1, "artwork", 42.0, 11.6, "Œuvre « Horizon »", "Artwork “Horizon”", "Kunstwerk „Horizon“", "藝術品《Horizon》", "Installation lumineuse.", "Light installation.", "", "", ""},
  {"B1-P08", 102, 1, "artwork", 47.0, 11.8, "Œuvre « Léman bleu »", "Artwork “Léman bleu”", "Kunstwerk „Léman bleu“", "藝術品《Léman bleu》", "Peinture sur toile.", "Painting on canvas.", "", "", ""},
  {"O-P01", 0, 0, "forecourt", -12.0, 7.0, "Parvis", "Forecourt", "Vorplatz", "前廣場", "Parvis devant l'entrée principale.", "Forecourt in front of the main entrance.", "", "", ""},
  {"O-P03", 0, 0, "bus-stop", -23.5, -3.5, "Arrêt de bus « Belvédère »", "Bus stop “Belvédère”", "Bushaltestelle „Belvédère“", "公車站「Belvédère」", "Lignes 1 et 6.", "Lines 1 and 6.", "", "", ""},
};
// clang-format on

std::string keywordMember(const char* keywords) {
  // No member at all for an empty text, rather than an empty keywords value.
  if (*keywords == '\0') return "";
  // The leading comma lets the result follow another member directly. A text starting with '[' is
  // taken as finished JSON, anything else becomes one string: cash, money gives "keywords": "cash,
  // money". The temporary string behind c_str() lives until the whole expression has been
  // evaluated.
  return std::string(", \"keywords\": ") + (keywords[0] == '[' ? keywords : quotedJson(keywords).c_str());
}

// The languages are deliberately uneven in what they carry: French has no keywords here (they
// stand at the top level of the properties), German has no description, and zh-Hant has a name
// alone. Tests that look for a text in a given language depend on these gaps.
std::string translations(const Row& row) {
  std::ostringstream json;
  json << R"("translations": {"fr": {"name": )" << quotedJson(row.fr) << R"(, "description": )"
       << quotedJson(row.frDescription) << "}, "
       << R"("en": {"name": )" << quotedJson(row.en) << R"(, "description": )" << quotedJson(row.enDescription)
       << keywordMember(row.enKeywords) << "}, "
       << R"("de": {"name": )" << quotedJson(row.de) << keywordMember(row.deKeywords) << "}, "
       << R"("zh-Hant": {"name": )" << quotedJson(row.zhHant) << "}}";
  return json.str();
}

// Returns the members without enclosing braces, which readPoi() adds. The index is the row's place
// in the table, so inserting a row in the middle changes the fid of all rows after it.
std::string properties(const Row& row, int index) {
  char fid[40];
  // Index 0 gives 00000000-0000-4000-8000-000000000001: 36 characters and the terminator, which
  // fit the 40 bytes as long as the number stays within twelve digits.
  std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", index + 1);
  std::ostringstream json;
  // The sid is written out here and has to stay equal to kSampleSiteId.
  json << R"("fid": ")" << fid << R"(", "eid": ")" << row.eid << R"(", "typeCode": ")" << row.type << R"(", "sid": 42)";
  // An outdoor row gets neither bid nor lvl, instead of a building numbered 0.
  if (row.bid != 0) json << ", \"bid\": " << row.bid << ", \"lvl\": " << row.lvl;
  json << ", \"name\": " << quotedJson(row.fr) << ", \"description\": " << quotedJson(row.frDescription);
  if (row.frKeywords[0] != '\0') json << ", \"keywords\": " << row.frKeywords;
  json << ", " << translations(row);
  return json.str();
}

}  // namespace

// Works byte by byte, which is sound for the accented and Chinese texts: in UTF-8 no byte of a
// multi-byte character equals the quote. A backslash would be copied unescaped and change the
// meaning of the literal.
std::string quotedJson(const std::string& text) {
  std::string result = "\"";
  for (char c : text) result += (c == '"') ? std::string("\\\"") : std::string(1, c);
  return result + "\"";
}

double latitudeAt(double y) { return kOriginLatitude + y / kMetresPerDegree; }
// The cosine is taken at the origin and not at the point's own latitude, so x and y convert
// independently. One degree is about 76,500 m here, so x = 10 adds roughly 0.00013 degrees.
double longitudeAt(double x) {
  return kOriginLongitude + x / (kMetresPerDegree * std::cos(kOriginLatitude * M_PI / 180.0));
}

namespace {

// P is the class to construct, which must accept the parsed feature and have the translations
// member. It lets makeUnplacedPoi() reuse this path with a subclass.
template <typename P>
std::shared_ptr<P> readPoi(const std::string& properties, double x, double y) {
  std::ostringstream json;
  // The default of six significant digits would round 46.52006 to 46.5201 and move points by
  // metres. Twelve leave ten decimals of a degree, far below a millimetre.
  json.precision(12);
  // GeoJSON puts longitude before latitude, hence x first.
  json << R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [)" << longitudeAt(x) << ", "
       << latitudeAt(y) << R"(]}, "properties": {)" << properties << "}}";
  // Owns the text and the arena behind the values, so it has to stay alive through the loops
  // below. A text that does not parse is reported as a test failure, but execution continues.
  ParsedJson document(json.str());
  auto poi = std::make_shared<P>(document.value());
  // Finds properties.translations by walking the linked entries. When the member is absent the
  // translations stay as the constructor left them.
  for (const JsonEntry* entry = document.value().firstEntry(); entry != nullptr; entry = entry->next) {
    if (std::string(entry->key) != "properties") continue;
    for (const JsonEntry* property = entry->value.firstEntry(); property != nullptr; property = property->next) {
      if (std::string(property->key) == "translations") poi->_translations.parse(property->value);
    }
  }
  return poi;
}

// Replaces the coordinates in the constructor body, which runs after the base constructor, so
// whatever that took from the geometry is overridden. The rest of the location is kept.
class UnplacedPoi : public __KVRPoi {
 public:
  explicit UnplacedPoi(const JsonValue& feature) : __KVRPoi(feature) {
    // Far outside the ranges of latitude (±90) and longitude (±180), so it cannot coincide with a
    // real place.
    _location._geoPoint = __KVRGeoPoint(-999999.0, -999999.0);
  }
};

}  // namespace

std::shared_ptr<__KVRPoi> makePoi(const std::string& properties, double x, double y) {
  return readPoi<__KVRPoi>(properties, x, y);
}

std::shared_ptr<__KVRPoi> makeUnplacedPoi(const std::string& properties) {
  // The zeros merely give the feature a well-formed geometry; the subclass discards the resulting
  // point.
  return readPoi<UnplacedPoi>(properties, 0.0, 0.0);
}

// The result follows the order of the table, and the same row gets the same fid on each call, so
// objects from two calls can be matched by identifier.
std::vector<std::shared_ptr<__KVRPoi>> samplePois() {
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  int index = 0;
  for (const Row& row : kRows) {
    pois.push_back(makePoi(properties(row, index), row.x, row.y));
    ++index;
  }
  return pois;
}

// Expects the bare value, an object keyed by language such as {"fr": {"name": "Accueil"}}, without
// the surrounding "translations" key.
__KVRTranslationData parsedTranslations(const std::string& json) {
  ParsedJson document(json);
  __KVRTranslationData data;
  data.parse(document.value());
  return data;
}

void attachTranslators(const std::vector<std::shared_ptr<__KVRPoi>>& pois, const std::string& language) {
  std::shared_ptr<__KVRTranslatorComposite> chain = makeTranslatorChain(pois);
  // Sets the language by calling the chain's listener method directly, so no user manager is
  // needed. It happens before the chain is attached, so no point of interest is given a chain
  // still without its language.
  chain->onUserManagerPreferredLanguageUpdated(language);
  // All points share this one chain; a second call with the same list replaces it.
  for (const std::shared_ptr<__KVRPoi>& poi : pois) poi->_translator = chain;
}

}  // namespace KVR::test
