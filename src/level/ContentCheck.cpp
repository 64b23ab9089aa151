/*
 * Checks the game's content files and gathers every problem as a fault with a file name, so one
 * run can report many slips. The sections record is read first because it fills the groups, level
 * bands, floor height and count of standing sections that the section maps are later measured
 * against. Each map is then checked alone and leaves its pick-up and obstacle counts behind, from
 * which the last step works out whether a band can outrun the object pools. Most checks report
 * through Shape, which appends to the shared fault list.
 */
#include "level/ContentCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/CoursePools.h"
#include "level/MapLayers.h"
#include "level/MapProperties.h"
#include "level/MapTiles.h"
#include "level/Maps.h"
#include "level/Rooms.h"
#include "level/Section.h"
#include "level/Sections.h"

namespace fs = std::filesystem;

namespace {

// Keeps log lines off standard error while the check runs, and puts the previous sink back.
class QuietLog {
public:
    // SetSink hands back the sink it replaces, which the destructor installs again, so the log
    // comes back on an early exit or exception too. Copying is deleted because a second copy would
    // restore the sink twice.
    QuietLog() : previous_(kx::Logger::SetSink([](kx::LogLevel, std::string_view) {})) {}
    ~QuietLog() { kx::Logger::SetSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    kx::Logger::Sink previous_;
};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string Decimal(float v) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, so 3.5 shows as 3.5 and
    // not as 3.500000.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string CellList(const std::vector<std::pair<int, int>>& cells) {
    std::string out;
    // Long lists are cut to keep the message readable: six cells print the first four and then
    // "and 2 more".
    const std::size_t shown = std::min<std::size_t>(cells.size(), 4);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) out += ", ";
        out += "column " + std::to_string(cells[i].first) + " row " + std::to_string(cells[i].second);
    }
    if (cells.size() > shown) out += " and " + std::to_string(cells.size() - shown) + " more";
    return out;
}

// The third star floor of a level of `floors` floors, by the course streamer's rule.
int LastStarFloor(int floors) {
    // For 20 floors: 23 less 2 * 2 is 19, a third of that is 6, and the third star stands on floor
    // 18. The casts and the division round down, and the result depends on it.
    const int m = (floors + 3 - 2 * static_cast<int>(0.1 * (floors + 3))) / 3;
    return 3 * m;
}

// Ties a file name to the fault list. The list is held by pointer, so it must outlive the Shape,
// and const methods can still append to it. The kind checks return false once they have reported,
// which lets a caller skip tests of a value that has the wrong kind.
struct Shape {
    std::string file;
    std::vector<ContentCheck::Fault>* faults;

    void Add(std::string problem) const { faults->push_back({file, std::move(problem)}); }

    // `where` is put straight in front of the message, so it has to end in a space.
    void Keys(const kx::JsonValue& v, const std::string& where, std::initializer_list<std::string_view> allowed) const {
        for (const std::string& key : v.Keys()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Add(where + "has an unknown key " + Quoted(key) + " (misspelt?); it is not read");
            }
        }
    }
    // True when `ok`; else reports that `what` is missing or of another kind than `kind`.
    bool Expect(bool ok, const kx::JsonValue& v, const std::string& what, const char* kind) const {
        if (ok) return true;
        // A value that is absent and one of the wrong kind get different messages, because they
        // point to different slips.
        Add(what + (v.exists() ? " is a " + std::string(v.KindName()) + ", not " + kind : " is missing"));
        return false;
    }
    bool Int(const kx::JsonValue& v, const std::string& what) const {
        return Expect(v.IsInteger(), v, what, "a whole number");
    }
    bool Number(const kx::JsonValue& v, const std::string& what) const {
        return Expect(v.IsNumber(), v, what, "a number");
    }
    bool Array(const kx::JsonValue& v, const std::string& what) const {
        return Expect(v.IsArray(), v, what, "an array");
    }
    bool Object(const kx::JsonValue& v, const std::string& what) const {
        return Expect(v.IsObject(), v, what, "an object");
    }
    bool Text(const kx::JsonValue& v, const std::string& what) const {
        // Empty text has the right kind but names nothing, so it gets its own fault and counts as
        // a failure.
        if (v.IsString() && v.AsString().empty()) {
            Add(what + " is empty");
            return false;
        }
        return Expect(v.IsString(), v, what, "text");
    }
    void Ints(const kx::JsonValue& v, const std::string& what) const {
        // A value that is not an array gets one fault; otherwise each bad element is reported
        // under its own index, as in "sectionsArray[2]".
        if (!Array(v, what)) return;
        for (std::size_t i = 0; i < v.size(); ++i) Int(v[i], what + "[" + std::to_string(i) + "]");
    }
    void Texts(const kx::JsonValue& v, const std::string& what) const {
        if (!Array(v, what)) return;
        for (std::size_t i = 0; i < v.size(); ++i) Text(v[i], what + "[" + std::to_string(i) + "]");
    }
};

// Reads and parses one record file; a fault is reported and nothing returned when it cannot be
// read or is not JSON. `onRead` runs once the file was read, before the parse.
template <class OnRead>
std::optional<kx::JsonDocument> ReadRecord(const fs::path& path, const Shape& shape, OnRead onRead) {
    std::string text;
    try {
        text = ContentFiles::ReadText(path);
    } catch (const ContentError& e) {
        shape.Add(e.problem());
        return std::nullopt;
    }
    onRead();
    try {
        return kx::JsonDocument::Parse(text, path.string());
    } catch (const kx::JsonError& e) {
        shape.Add(e.problem());
        return std::nullopt;
    }
}

// As ReadRecord, for a record whose top level must be an object.
std::optional<kx::JsonDocument> ReadObjectRecord(const fs::path& path, const Shape& shape, int& recordsRead) {
    auto doc = ReadRecord(path, shape, [&] { ++recordsRead; });
    // An empty `doc` has had its fault reported already and passes through unchanged.
    if (doc && !doc->root().IsObject()) {
        shape.Add("the record is a " + std::string(doc->root().KindName()) + ", not an object");
        return std::nullopt;
    }
    return doc;
}

// The Sections record's keys and value kinds. Shape first: the record reader reads a missing or
// mistyped value as 0, which would hide a slip.
void CheckSectionsShape(const Shape& shape, const kx::JsonValue& root) {
    shape.Keys(root, "the record ",
               {"sectionSettings", "walls", "fronts", "cameraOffsetZ", "fallGameOver", "wallScale", "maxHeight",
                "minHeight", "wallOffsetZ", "sectionOffsetZ", "AllSections"});

    const kx::JsonValue bands = root["sectionSettings"];
    if (shape.Array(bands, "sectionSettings") && bands.size() == 0) shape.Add("sectionSettings has no level band");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::string where = "sectionSettings[" + std::to_string(i) + "]";
        const kx::JsonValue b = bands[i];
        shape.Keys(b, where + " ",
                   {"name", "from", "to", "bulletRow", "levelHeight", "sectionsArray", "percentsArray"});
        shape.Text(b["name"], where + ".name");
        for (const char* key : {"from", "to", "bulletRow", "levelHeight"}) shape.Int(b[key], where + "." + key);
        shape.Ints(b["sectionsArray"], where + ".sectionsArray");
        shape.Ints(b["percentsArray"], where + ".percentsArray");
    }
    shape.Texts(root["walls"], "walls");
    if (root["walls"].IsArray() && root["walls"].size() == 0) shape.Add("walls lists no wall piece");
    const kx::JsonValue fronts = root["fronts"];
    if (shape.Object(fronts, "fronts")) {
        shape.Keys(fronts, "fronts ", {"percent", "frontTemplates"});
        // The range is tested only after the kind has passed, so a mistyped percent gets one fault
        // and not a second about its value.
        if (shape.Int(fronts["percent"], "fronts.percent") &&
            (fronts["percent"].AsInt() < 0 || fronts["percent"].AsInt() > 100)) {
            shape.Add("fronts.percent is " + std::to_string(fronts["percent"].AsInt()) + "; it is a chance, 0 to 100");
        }
        shape.Texts(fronts["frontTemplates"], "fronts.frontTemplates");
    }
    for (const char* key : {"cameraOffsetZ", "wallScale"}) {
        if (shape.Number(root[key], key) && !(root[key].AsFloat() > 0.0f))
            shape.Add(std::string(key) + " must be above 0");
    }
    for (const char* key : {"maxHeight", "minHeight"}) {
        if (shape.Int(root[key], key) && root[key].AsInt() <= 0) shape.Add(std::string(key) + " must be above 0");
    }
    // These three need only be whole numbers; zero and negative values are accepted.
    for (const char* key : {"fallGameOver", "wallOffsetZ", "sectionOffsetZ"}) shape.Int(root[key], key);
    const kx::JsonValue groups = root["AllSections"];
    if (shape.Array(groups, "AllSections") && groups.size() == 0) shape.Add("AllSections has no section group");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Shows the array index beside the group number, which is one higher, since bands and map
        // names refer to groups counted from 1.
        const std::string where = "AllSections[" + std::to_string(i) + "] (group " + std::to_string(i + 1) + ")";
        shape.Keys(groups[i], where + " ", {"name", "sectionsType"});
        shape.Text(groups[i]["name"], where + ".name");
        shape.Texts(groups[i]["sectionsType"], where + ".sectionsType");
    }
}

}  // namespace

void ContentCheck::Add(const std::string& file, std::string problem) { faults_.push_back({file, std::move(problem)}); }

// The order matters: CheckSectionMaps uses what CheckSectionsRecord stores. If the sections record
// cannot be read, the later checks still run, but those that need groups or bands find none.
// Logging stays silenced through the caller's own record checks as well.
ContentCheck ContentCheck::Run(const fs::path& assetsDir, const Options& options) {
    QuietLog quiet;
    ContentCheck check;
    check.assets_ = assetsDir;
    check.options_ = options;
    check.CheckSectionsRecord();
    check.CheckMapsRecord();
    check.CheckRoomsRecord();
    check.CheckSectionMaps();
    for (const auto& recordCheck : options.recordChecks)
        for (Fault& f : recordCheck(assetsDir)) check.faults_.push_back(std::move(f));
    return check;
}

void ContentCheck::CheckTemplateName(const std::string& file, const std::string& where, const std::string& name) {
    const std::vector<std::string>& known = options_.templates;
    // An empty template list means there is nothing to compare with, which turns this check off.
    // An empty name is left to the shape checks.
    if (known.empty() || name.empty()) return;
    if (std::find(known.begin(), known.end(), name) != known.end()) return;
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    Add(file, where + " names the template " + Quoted(name) + ", which the game does not have (it has " + list + ")");
}

// Works in two stages. Rooms::Problems looks at the raw record, and only when it finds nothing is
// a Rooms built, so that the lookups for materials, colours and readability work on a sound
// record.
void ContentCheck::CheckRoomsRecord() {
    const fs::path path = Rooms::File(assets_);
    const Shape shape{path.string(), &faults_};
    const auto doc = ReadRecord(path, shape, [this] { roomsRead_ = true; });
    if (!doc) return;
    const std::vector<std::string> problems = Rooms::Problems(doc->root());
    for (const std::string& p : problems) shape.Add(p);
    // Stops before FromJson: the lookups below would only repeat the problems just reported in
    // another form.
    if (!problems.empty()) return;
    const Rooms rooms = Rooms::FromJson(doc->root(), path.string());
    for (const std::string& name : options_.materials) {
        if (!rooms.FindMaterial(name)) {
            shape.Add("neither material list names " + Quoted(name) + ", which the course templates draw with");
        }
    }
    for (const std::string& name : options_.colors) {
        if (!rooms.FixedColor(name)) shape.Add("fixedColors has no " + Quoted(name) + ", which the templates use");
    }
    for (const std::string_view name : Rooms::ReadableColors()) {
        if (!rooms.FixedColor(name)) {
            shape.Add("fixedColors has no " + Quoted(name) + ", which every scheme must keep readable");
        }
    }
    for (const std::string& fault : rooms.ReadabilityFaults()) shape.Add(fault);
}

void ContentCheck::CheckSectionsRecord() {
    const fs::path path = ContentFiles::SectionsFile(assets_);
    const Shape shape{path.string(), &faults_};
    const auto doc = ReadObjectRecord(path, shape, records_);
    if (!doc) return;
    const kx::JsonValue root = doc->root();
    CheckSectionsShape(shape, root);

    // Meaning. The maps themselves are checked from the folder, so the loader only names them.
    const Sections s = Sections::FromJson(root, [](std::string_view name) { return TextAsset{std::string(name), {}}; });
    pieceHeight_ = s.pieceHeight();
    // Without a positive piece height the floor-height tests are left out, and the division below
    // is not reached.
    haveCourse_ = pieceHeight_ > 0.0f;

    for (std::size_t i = 0; i < s.walls.size(); ++i) {
        CheckTemplateName(path.string(), "walls[" + std::to_string(i) + "]", s.walls[i]);
    }
    for (std::size_t i = 0; i < s.fronts.frontTemplates.size(); ++i) {
        CheckTemplateName(path.string(), "fronts.frontTemplates[" + std::to_string(i) + "]",
                          s.fronts.frontTemplates[i]);
    }

    CheckSectionGroups(path.string(), s);
    CheckLevelBands(path.string(), s);
    if (haveCourse_) {
        // Pieces standing between the drop line below and the look-ahead above, and the section of
        // the piece dropped last, which goes only with the next drop.
        liveSections_ = static_cast<int>(std::floor((s.maxHeight + s.minHeight) / pieceHeight_)) + 2;
    }
}

// Every group's section maps: listed once, by resource name, present as files, and carrying the
// group's number in their name.
void ContentCheck::CheckSectionGroups(const std::string& file, const Sections& s) {
    const Shape shape{file, &faults_};
    std::set<std::string> listed;
    for (std::size_t g = 0; g < s.AllSections.size(); ++g) {
        const SectionsSettings& group = s.AllSections[g];
        const std::string label = "group " + std::to_string(g + 1) + " " + Quoted(group.name);
        // Added even for a group that lists nothing, so that group g stays at groups_[g - 1] for
        // the band checks.
        groups_.emplace_back();
        if (group.sectionsType.empty()) shape.Add(label + " lists no section map; its floors would go by empty");
        for (const TextAsset& map : group.sectionsType) {
            if (map.name.empty()) continue;  // reported by the shape checks
            // Stored before the name is judged, so a map with a faulty name still counts as listed
            // when the folder is compared with the groups.
            groups_.back().push_back(map.name);
            // The set spans all groups, so a map listed in two different groups is caught as well
            // as one listed twice in the same group.
            if (!listed.insert(map.name).second) {
                shape.Add(label + " lists " + Quoted(map.name) + ", which is listed already");
            }
            if (!ContentFiles::IsResourceName(map.name)) {
                shape.Add(label + " lists " + Quoted(map.name) + ", which is not a resource name");
                // A name that is not a resource name is not turned into a path, so the file and
                // group number tests are skipped.
                continue;
            }
            std::error_code ec;
            const fs::path file = ContentFiles::SectionsDir(assets_) / (map.name + ".json");
            // The error_code form does not throw; a path that cannot be examined is reported like
            // one that does not exist.
            if (!fs::is_regular_file(file, ec)) {
                shape.Add(label + " lists " + Quoted(map.name) + ", but " + file.string() + " does not exist");
            }
            const std::optional<int> number = Section::NameNumber(map.name, 1);
            // An empty optional differs from any number, so a name without a group number lands
            // here too. In the third group, g is 2 and the name must carry 3.
            if (number != static_cast<int>(g + 1)) {
                shape.Add(label + " lists " + Quoted(map.name) + ", whose name " +
                          (number ? "carries group " + std::to_string(*number) : "has no group number") +
                          "; a used section goes back to the group its name carries");
            }
        }
    }
}

// The level bands: they cover the levels from 1 without gaps or overlaps, and their draws name
// groups that exist with cumulative percentages.
void ContentCheck::CheckLevelBands(const std::string& file, const Sections& s) {
    const Shape shape{file, &faults_};
    const int groupCount = static_cast<int>(s.AllSections.size());
    for (std::size_t i = 0; i < s.sectionSettings.size(); ++i) {
        const SectionSettings& b = s.sectionSettings[i];
        const std::string label = "band " + std::to_string(i) + " " + Quoted(b.name) + " (levels " +
                                  std::to_string(b.from) + "-" + std::to_string(b.to) + ")";
        // Kept even when the band turns out faulty. The pool checks that read it must therefore
        // guard against group numbers out of range and a bulletRow below 1.
        bands_.push_back({label, b.sectionsArray, b.bulletRow});
        if (i == 0 && b.from != 1) shape.Add(label + " starts at level " + std::to_string(b.from) + ", not 1");
        if (i > 0) {
            // If the band before ends at level 20, this one must start at 21. A start at 25 leaves
            // levels 21-24 uncovered, and a start at 18 overlaps.
            const int expected = s.sectionSettings[i - 1].to + 1;
            if (b.from > expected) {
                shape.Add("levels " + std::to_string(expected) + "-" + std::to_string(b.from - 1) + " are in no band");
            } else if (b.from < expected) {
                shape.Add(label + " overlaps the band before it, which ends at level " + std::to_string(expected - 1));
            }
        }
        if (b.to < b.from) shape.Add(label + " ends before it starts");
        if (b.levelHeight < 1) shape.Add(label + ": levelHeight must be 1 or more");
        if (b.bulletRow < 1) shape.Add(label + ": bulletRow must be 1 or more");
        // Some short levels fail through rounding: 8 floors put the third star on floor 9, while 7
        // floors put it on 6.
        if (b.levelHeight >= 1 && LastStarFloor(b.levelHeight) > b.levelHeight) {
            shape.Add(label + ": a level of " + std::to_string(b.levelHeight) +
                      " floors puts its third star on floor " + std::to_string(LastStarFloor(b.levelHeight)) +
                      ", which it never reaches");
        }
        if (b.sectionsArray.size() != b.percentsArray.size()) {
            shape.Add(label + ": sectionsArray has " + std::to_string(b.sectionsArray.size()) +
                      " entries and percentsArray " + std::to_string(b.percentsArray.size()) +
                      " (\"*** Section count trouble ***\")");
        }
        for (const int group : b.sectionsArray) {
            if (group > groupCount) {
                shape.Add(label + ": group " + std::to_string(group) + " is beyond the " + std::to_string(groupCount) +
                          " groups of AllSections (\"*** Section count trouble ***\")");
            } else if (group < 1) {
                shape.Add(label + ": group " + std::to_string(group) + " is not a group number (they start at 1)");
            }
        }
        // Each entry is an upper threshold, not a share: 30, 70, 100 gives the second group the
        // rolls 31 to 70. Equal neighbours are accepted, a drop is not.
        for (std::size_t k = 0; k < b.percentsArray.size(); ++k) {
            const int p = b.percentsArray[k];
            if (p < 0 || p > 100)
                shape.Add(label + ": percentsArray[" + std::to_string(k) + "] is " + std::to_string(p) +
                          ", outside 0..100");
            if (k > 0 && p < b.percentsArray[k - 1]) {
                shape.Add(label + ": percentsArray goes down at entry " + std::to_string(k) +
                          "; the thresholds are cumulative");
            }
        }
        // Thresholds ending at 90 leave the rolls 91 to 100 without a section.
        if (!b.percentsArray.empty() && b.percentsArray.back() < 100) {
            shape.Add(label + ": percentsArray ends at " + std::to_string(b.percentsArray.back()) + ", so rolls " +
                      std::to_string(b.percentsArray.back() + 1) + "..100 get no section");
        }
    }
    if (!s.sectionSettings.empty() && s.sectionSettings.back().to < 100) {
        shape.Add("the bands end at level " + std::to_string(s.sectionSettings.back().to) +
                  "; levels after it replay the bands of levels 21 to 81, so the bands should reach level 100");
    }
}

void ContentCheck::CheckMapsRecord() {
    const fs::path path = ContentFiles::MapsFile(assets_);
    const Shape shape{path.string(), &faults_};
    const auto doc = ReadObjectRecord(path, shape, records_);
    if (!doc) return;
    const kx::JsonValue root = doc->root();
    // Serves twice: as the template keys the record may hold and as the ones it must hold. A new
    // template key added here is both accepted and demanded.
    static constexpr std::string_view kTemplates[] = {
        "exit",       "coin",       "bullet",     "star",      "mover_2",   "mover_3",    "mover_4",
        "rotator_2",  "rotator_3",  "rotator_4",  "rotator_5", "rotator_6", "rotator2_2", "rotator2_3",
        "rotator2_4", "rotator2_5", "rotator2_6", "jumper",    "fliper",    "balk"};
    for (const std::string& key : root.Keys()) {
        const bool known = key == "Lvls" || key == "DebugLvl" ||
                           std::find(std::begin(kTemplates), std::end(kTemplates), key) != std::end(kTemplates);
        if (!known) shape.Add("the record has an unknown key " + Quoted(key) + " (misspelt?); it is not read");
    }
    for (const std::string_view key : kTemplates) {
        if (shape.Text(root[key], std::string(key))) {
            CheckTemplateName(path.string(), std::string(key), std::string(root[key].AsString()));
        }
    }
    shape.Int(root["DebugLvl"], "DebugLvl");
    const kx::JsonValue levels = root["Lvls"];
    shape.Texts(levels, "Lvls");
    // Loads and parses every listed level just to see whether it throws; the parsed result is
    // dropped. Catching inside the loop lets the remaining levels be checked after a bad one.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        try {
            const TextAsset level = ContentFiles::LoadLevel(assets_, levels[i].AsString());
            kx::JsonDocument::Parse(level.text, level.name);
        } catch (const ContentError& e) {
            shape.Add("Lvls[" + std::to_string(i) + "]: " + e.what());
        } catch (const kx::JsonError& e) {
            shape.Add("Lvls[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

// Goes through the folder and not the groups' lists, so a map that no group lists is checked too.
// The pool sums come last because they need the counts that CheckSectionMap gathers from the
// files.
void ContentCheck::CheckSectionMaps() {
    const fs::path dir = ContentFiles::SectionsDir(assets_);
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms end the loop on a failure instead of throwing. Files found before that
    // are still checked, and the failure is reported below.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) Add(dir.string(), "cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting keeps the order of the faults the same from run to
    // run.
    std::sort(files.begin(), files.end());

    std::set<std::string> listed;
    for (const auto& group : groups_) listed.insert(group.begin(), group.end());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        ++sectionMaps_;
        try {
            CheckSectionMap(TextAsset{name, ContentFiles::ReadText(file)}, file.string());
        } catch (const ContentError& e) {
            Add(file.string(), e.problem());
        }
        // With no groups known, as when the sections record could not be read, this test is
        // skipped; otherwise every map would be reported as unlisted.
        if (!groups_.empty() && !listed.count(name)) {
            Add(file.string(), "no group of " + ContentFiles::SectionsFile(assets_).string() + " lists this map");
        }
    }

    // Bullet pick-ups: every section standing in the course keeps its pick-ups until it drops out,
    // so the sections that can hold them at once must not need more than the pool has.
    std::map<std::string, int> spots(bulletSpots_.begin(), bulletSpots_.end());
    for (const Band& band : bands_) {
        if (liveSections_ <= 0 || band.bulletRow < 1) continue;
        // Rounds up: with 7 standing sections and a bullet row of 3, up to 3 of them hold
        // pick-ups, for example the first, fourth and seventh.
        const int holders = (liveSections_ + band.bulletRow - 1) / band.bulletRow;
        int most = 0;
        std::string widest;
        for (const int g : band.groups) {
            // Bad group numbers were reported with the band; here they are skipped so that they do
            // not index outside groups_.
            if (g < 1 || g > static_cast<int>(groups_.size())) continue;
            for (const std::string& name : groups_[g - 1]) {
                const auto it = spots.find(name);
                if (it != spots.end() && it->second > most) most = it->second, widest = name;
            }
        }
        // Takes the widest map for every holder, which is an upper bound: 3 holders with 5 spots
        // each need 15 pick-ups.
        if (holders * most > CoursePools::bullets) {
            Add(ContentFiles::SectionsFile(assets_).string(),
                band.label + ": up to " + std::to_string(holders) + " sections hold bullet pick-ups at once, and " +
                    Quoted(widest) + " has " + std::to_string(most) + " spots: " + std::to_string(holders * most) +
                    " pick-ups, more than the " + std::to_string(CoursePools::bullets) +
                    " pooled, so a section higher up gets none");
        }
    }
    // Pooled obstacles: the sections standing at once hold theirs until they drop, so the worst set
    // of distinct maps a band can stand together must fit every pool.
    struct Pool {
        int index;
        int size;
        const char* what;
    };
    static constexpr Pool kPools[] = {
        {1, CoursePools::coins, "coins"},
        {4, CoursePools::moversEach, "mover_2"},
        {5, CoursePools::moversEach, "mover_3"},
        {6, CoursePools::moversEach, "mover_4"},
        {7, CoursePools::rotatorsEach, "rotator_2"},
        {8, CoursePools::rotatorsEach, "rotator_3"},
        {9, CoursePools::rotatorsEach, "rotator_4"},
        {10, CoursePools::rotatorsEach, "rotator2_2"},
        {11, CoursePools::rotatorsEach, "rotator2_3"},
        {12, CoursePools::rotatorsEach, "rotator2_4"},
        {13, CoursePools::jumpers, "jumpers"},
        {14, CoursePools::flippers, "flippers"},
        {15, CoursePools::balks, "balks"},
    };
    for (const Band& band : bands_) {
        if (liveSections_ <= 0) continue;
        for (const Pool& pool : kPools) {
            std::vector<std::pair<int, std::string>> uses;
            for (const int g : band.groups) {
                if (g < 1 || g > static_cast<int>(groups_.size())) continue;
                for (const std::string& name : groups_[g - 1]) {
                    // Maps that are missing or were refused have no counts and add nothing to the
                    // sum.
                    const auto it = pooledCounts_.find(name);
                    if (it == pooledCounts_.end()) continue;
                    const auto n = it->second.find(pool.index);
                    if (n != it->second.end() && n->second > 0) uses.emplace_back(n->second, name);
                }
            }
            // Largest counts first, so the entries taken below form the worst set that can stand
            // together.
            std::sort(uses.begin(), uses.end(), std::greater<>());
            int worst = 0;
            std::string names;
            // With three standing sections and counts of 6, 5, 4 and 1, the sum is 15; the fourth
            // map cannot be there at the same time.
            for (std::size_t i = 0; i < uses.size() && i < static_cast<std::size_t>(liveSections_); ++i) {
                worst += uses[i].first;
                names += (i ? ", " : "") + Quoted(uses[i].second);
            }
            if (worst > pool.size) {
                Add(ContentFiles::SectionsFile(assets_).string(),
                    band.label + ": up to " + std::to_string(liveSections_) + " sections stand at once, and " + names +
                        " together need " + std::to_string(worst) + " " + pool.what + ", more than the " +
                        std::to_string(pool.size) + " pooled, so one of them stands incomplete");
            }
        }
    }
}

namespace {

// Cells of the tile layer that the checks after it look at.
struct MapCells {
    // `pickups` holds jumper pads as well as coins, bullet spots and stars: everything that must
    // not lie inside a balk.
    std::vector<std::pair<int, int>> balks, pickups;  // column, row
};

// A section map's name is <prefix>_<group>_<number>.
void CheckMapName(const Shape& shape, const std::string& name) {
    int parts = 1;
    // Counts the parts between underscores: "ab_3_12" has two underscores and so three parts.
    for (const char ch : name) parts += ch == '_';
    // An empty name has one part and stops at the first test, which keeps front() from being
    // called on an empty string. A leading underscore would mean an empty prefix.
    if (parts != 3 || !Section::NameNumber(name, 2) || name.front() == '_') {
        shape.Add("the name " + Quoted(name) + " is not <prefix>_<group>_<number>");
    }
}

// The tile layer (0) and the object layer (1), and the tile layer's size against the shaft and
// the floor height (`pieceHeight` 0: no course to check it against). False when the layers are
// too broken for the checks after this.
bool CheckMapLayers(const Shape& shape, const kx::JsonValue& layers, int w, int h, float pieceHeight) {
    const kx::JsonValue tiles = layers[std::size_t{0}];
    const kx::JsonValue objects = layers[std::size_t{1}]["objects"];
    if (!shape.Array(layers, "layers")) return false;
    if (!tiles["width"].IsInteger() || !tiles["height"].IsInteger() || w < 1 || h < 1) {
        shape.Add("layer 0 needs a whole width and height of 1 or more (it is the tile layer)");
        return false;
    }
    if (!shape.Array(tiles["data"], "layers[0].data")) return false;
    // Reported without giving up, since CheckTileCodes stops at the shorter of the two sizes. Both
    // factors are widened first so that the product does not overflow an int.
    if (tiles["data"].size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        shape.Add("layers[0].data has " + std::to_string(tiles["data"].size()) +
                  " cells, not width x height = " + std::to_string(static_cast<long long>(w) * h));
    }
    if (!objects.IsArray()) shape.Add("layer 1 has no objects array (it is the object layer)");
    if (w > ContentCheck::kShaftColumns) {
        shape.Add("width " + std::to_string(w) + " is more than the shaft's " +
                  std::to_string(ContentCheck::kShaftColumns) + " columns; the outer columns would be out of view");
    }
    // The height must be strictly below the floor height: a map of 12 rows under a floor height of
    // 12 is reported.
    if (pieceHeight > 0.0f && static_cast<float>(h) >= pieceHeight) {
        shape.Add("height " + std::to_string(h) + " is not below the floor height " + Decimal(pieceHeight) +
                  ", so the floor above it goes by empty");
    }
    return true;
}

// Tile codes: the ones the section parse ignores, the star and the bullet spots.
MapCells CheckTileCodes(const Shape& shape, const kx::JsonValue& data, int w, int h, const Section& section) {
    MapCells cells;
    // Grouped by code, so an ignored code used in many cells makes one fault with a short list of
    // places.
    std::map<int, std::vector<std::pair<int, int>>> ignored;
    const std::size_t count = std::min<std::size_t>(data.size(), static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < count; ++i) {
        const int code = data[i].AsInt();
        // Cells run row by row: with a width of 8, index 19 is column 3, row 2.
        const int c = static_cast<int>(i % w), r = static_cast<int>(i / w);
        switch (code) {
            case 0:
                break;
            case MapLayers::Balk:
                cells.balks.emplace_back(c, r);
                break;
            case MapLayers::Coin:
            case MapLayers::BulletPos:
            case MapLayers::Star:
            case MapLayers::JumperToUp:
            case MapLayers::JumperToLeft:
            case MapLayers::JumperToRight:
                cells.pickups.emplace_back(c, r);
                break;
            // A known code that the balk checks do not need, so it is neither stored nor reported.
            case MapLayers::Flipper:
                break;
            default:
                ignored[code].emplace_back(c, r);
        }
        if (!data[i].IsInteger()) shape.Add("layers[0].data[" + std::to_string(i) + "] is not a whole number");
    }
    for (const auto& [code, at] : ignored) {
        shape.Add("tile code " + std::to_string(code) + " at " + CellList(at) + " is ignored by the section parse");
    }
    // The star and bullet counts come from the parsed section and not from the loop above, so they
    // reflect what the game's own parse found.
    if (section.starCells() == 0)
        shape.Add("no star cell (tile code 24); the star floor would have nowhere to put its star");
    if (section.starCells() > 1) {
        shape.Add(std::to_string(section.starCells()) + " star cells; only the last one in reading order is used");
    }
    if (section.bulletPos.empty()) shape.Add("no bullet spot (tile code 23)");
    return cells;
}

// Balks are fixed beams kBalkReach columns either side of their cell: they must stay inside the
// shaft, leave every row a way through (the gun wraps at the sides), and cover no pick-up.
void CheckBalks(const Shape& shape, const MapCells& cells, int w) {
    std::map<int, std::vector<bool>> blocked;
    for (const auto& [c, r] : cells.balks) {
        // With a reach of 1 and a width of 8, balks may stand in columns 1 to 6.
        if (c < ContentCheck::kBalkReach || c >= w - ContentCheck::kBalkReach) {
            shape.Add("the balk at column " + std::to_string(c) + " row " + std::to_string(r) +
                      " reaches out of the shaft; keep balks " + std::to_string(ContentCheck::kBalkReach) +
                      " column from the sides");
        }
        // Creates the row as all free at its first balk; later balks in that row add to the same
        // flags.
        std::vector<bool>& row = blocked.try_emplace(r, static_cast<std::size_t>(w), false).first->second;
        for (int k = c - ContentCheck::kBalkReach; k <= c + ContentCheck::kBalkReach; ++k) {
            // Columns outside the map are dropped, not wrapped round; the balk itself was reported
            // above.
            if (k >= 0 && k < w) row[static_cast<std::size_t>(k)] = true;
        }
    }
    for (const auto& [r, row] : blocked) {
        int best = 0, run = 0;
        for (int k = 0; k < 2 * w; ++k) {  // twice round: a gap may run across the wrap
            // If only columns 0 and 7 of 8 are free, the run starts at k = 7 and reaches 2 at k =
            // 8, so the gap across the wrap counts.
            run = row[static_cast<std::size_t>(k % w)] ? 0 : run + 1;
            best = std::max(best, std::min(run, w));
        }
        if (best < 2) shape.Add("row " + std::to_string(r) + " is closed by balks: no gap of two columns is left");
    }
    // Rows without a balk have no entry in `blocked`, so pick-ups there pass at once.
    for (const auto& [c, r] : cells.pickups) {
        const auto it = blocked.find(r);
        if (it != blocked.end() && it->second[static_cast<std::size_t>(c)]) {
            shape.Add("the pick-up or pad at column " + std::to_string(c) + " row " + std::to_string(r) +
                      " lies inside a balk");
        }
    }
}

// The object layer: rotators and beams with a distance, a speed and a place inside the map.
void CheckMapObjects(const Shape& shape, const kx::JsonValue& objects, int w, int h) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const kx::JsonValue o = objects[i];
        const std::string name(o["name"].AsString());
        const std::string label = "object " + std::to_string(i) + " " + Quoted(name);
        // The name alone decides. The type is looked at only to explain the fault when someone has
        // put the right word in the wrong field.
        if (name != "Rotator2" && name != "Rotator4" && name != "Balka1") {
            const std::string_view type = o["type"].AsString();
            const bool typed = type == "Rotator2" || type == "Rotator4" || type == "Balka1";
            shape.Add(label + " is not Rotator2, Rotator4 or Balka1; the section parse skips it" +
                      (typed ? " (its type is " + Quoted(type) + ", but the parse reads the name)" : ""));
            continue;
        }
        // The record has refused any property that is not a number, so only meaning is left.
        const MapProperties props(o["properties"]);
        // Beams may have Angle and Sleep besides Distance and Speed; for rotators those two are
        // reported as not read.
        const bool beam = name == "Balka1";
        for (const std::string_view key : props.Names()) {
            if (key != "Distance" && key != "Speed" && (!beam || (key != "Angle" && key != "Sleep"))) {
                shape.Add(label + ": property " + Quoted(key) + " is not read (" +
                          (beam ? "Distance, Speed, Angle and Sleep are" : "Distance and Speed are") + ")");
            }
        }
        const int d = props["Distance"].AsInt();
        if (!props["Distance"].IsNumber() || d < 2 || d > 4) {
            shape.Add(label + ": Distance must be 2, 3 or 4; otherwise the object adds nothing");
        }
        // Only zero is reported; a negative speed passes.
        if (props["Speed"].AsFloat() == 0.0f) shape.Add(label + ": Speed is 0 or missing, so it never moves");
        const float px = o["x"].AsFloat(), py = o["y"].AsFloat();
        // Cells are 32 pixels, so in a map 8 columns wide x may go up to 224, where the last
        // column starts.
        if (!o["x"].IsNumber() || !o["y"].IsNumber() || px < 0.0f || py < 0.0f || px > 32.0f * (w - 1) ||
            py > 32.0f * (h - 1)) {
            shape.Add(label + " at pixel (" + std::to_string(static_cast<int>(px)) + ", " +
                      std::to_string(static_cast<int>(py)) + ") lies outside the map");
        }
    }
}

// The map editor keeps a cell's code only through a tile set at first gid 1 (gid = code); a map
// naming none opens with every code dropped and is saved all 0.
// A set named by another path (a map saved elsewhere and copied in) opens without its pictures.
void CheckTileSet(const Shape& shape, const kx::JsonValue& tilesets) {
    for (std::size_t i = 0; i < tilesets.size(); ++i) {
        const kx::JsonValue set = tilesets[i];
        // Sets at another first gid are passed over. The first one at gid 1 settles the matter,
        // and reaching the end of the loop means there was none.
        if (!set["firstgid"].IsInteger() || set["firstgid"].AsInt() != 1) continue;
        const std::string_view source = set["source"].AsString();
        // A set without a source entry is accepted as it is; only a path other than the expected
        // one is a fault.
        if (set.Has("source") && source != kMapTileSet) {
            shape.Add("names the tile set " + Quoted(source) + " at first gid 1; a map names " + Quoted(kMapTileSet) +
                      " beside it, or the map editor opens it without its pictures");
        }
        return;
    }
    shape.Add(
        "names no tile set at first gid 1, so the map editor would save every tile as 0; add \"tilesets\": "
        "[{\"firstgid\": 1, \"source\": \"" +
        std::string(kMapTileSet) + "\"}]");
}

// Pools: a section needing more of a kind than the pool holds always stands incomplete.
void CheckPools(const Shape& shape, const Section& section) {
    std::map<ObjectIndex, int> count;
    for (const Placement& p : section.sectionObjects) ++count[p.index()];
    const auto cap = [&](ObjectIndex kind, int pool, const char* what) {
        if (count[kind] > pool) {
            shape.Add(std::to_string(count[kind]) + " " + what + ", more than the " + std::to_string(pool) + " pooled");
        }
    };
    cap(ObjectIndex::coin, CoursePools::coins, "coins");
    cap(ObjectIndex::jumper, CoursePools::jumpers, "jumpers");
    cap(ObjectIndex::fliper, CoursePools::flippers, "flippers");
    cap(ObjectIndex::balk, CoursePools::balks, "balks");
    for (const ObjectIndex kind : {ObjectIndex::mover_2, ObjectIndex::mover_3, ObjectIndex::mover_4}) {
        cap(kind, CoursePools::moversEach, "movers of one variant");
    }
    // Steps through the enum by number, so the rotator kinds from rotator_2 to rotator2_4 must
    // stay next to each other.
    for (int k = static_cast<int>(ObjectIndex::rotator_2); k <= static_cast<int>(ObjectIndex::rotator2_4); ++k) {
        cap(static_cast<ObjectIndex>(k), CoursePools::rotatorsEach, "rotators of one variant");
    }
    // Bullet spots are kept apart from the placed objects, so the count above does not include
    // them.
    if (static_cast<int>(section.bulletPos.size()) > CoursePools::bullets) {
        shape.Add(std::to_string(section.bulletPos.size()) + " bullet spots, more than the " +
                  std::to_string(CoursePools::bullets) + " pooled");
    }
}

// A moving part's whole sweep: a capsule from `a` to `b` of half-thickness `r` (a disc when a == b).
struct Sweep {
    std::string what;
    kx::Vector2 a, b;
    float r;
};

// Distance from p to the rectangle centred at c with half-sizes h (0 inside).
float RectDistance(kx::Vector2 p, kx::Vector2 c, kx::Vector2 h) {
    // An axis on which p lies within the rectangle adds 0. With half sizes (1, 0.5), the point (3,
    // 0) is 2 away; past a corner both axes count.
    const float dx = std::max(std::abs(p.x - c.x) - h.x, 0.0f);
    const float dy = std::max(std::abs(p.y - c.y) - h.y, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

std::string Place(kx::Vector2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// Movers, rotators and flippers swept over their motion must miss every fixed balk and stay below
// the top of the floor (map y = floor height), or they cut through a ledge or into the room above.
void CheckSweeps(const Shape& shape, const Section& section, const ContentCheck::Options::Reach& reach,
                 float floorHeight) {
    // A balk width of 0 or less switches the whole check off, the test against the floor above
    // included.
    if (reach.balkWidth <= 0) return;
    constexpr float kDeg = 0.017453292f;
    constexpr float kSlack = 0.02f;  // map numbers are in whole or quarter tiles
    std::vector<Sweep> sweeps;
    std::vector<kx::Vector2> balks;
    for (const Placement& p : section.sectionObjects) {
        const kx::Vector2 at(p.posXYZ().x, p.posXYZ().y);
        const int k = static_cast<int>(p.index());
        if (p.index() == ObjectIndex::balk) {
            balks.push_back(at);
        } else if (k >= static_cast<int>(ObjectIndex::mover_2) && k <= static_cast<int>(ObjectIndex::mover_4)) {
            const float len = reach.moverLength[k - static_cast<int>(ObjectIndex::mover_2)];
            const float a = p.rotation().z * kDeg;
            const kx::Vector2 u(std::cos(a), std::sin(a));
            // A range of 1.5 and a beam of length 2 reach 2.5 either way from the middle. abs() is
            // there because a negative range sweeps the same stretch.
            const float half = std::abs(p.range()) + 0.5f * len;  // the beam lies along its rail
            sweeps.push_back({"the mover at " + Place(at), at - u * half, at + u * half, 0.5f * reach.beamThickness});
        } else if (k >= static_cast<int>(ObjectIndex::rotator_2) && k <= static_cast<int>(ObjectIndex::rotator2_4)) {
            // The two rotator families share three bar lengths: rotator2_3 is four places after
            // rotator_2, and 4 % 3 picks length 1.
            const float len = reach.barLength[(k - static_cast<int>(ObjectIndex::rotator_2)) % 3];
            // The bar's end face sweeps the circle; its corners lie a hair further out.
            sweeps.push_back({"the rotator at " + Place(at), at, at, 0.5f * len});
        } else if (p.index() == ObjectIndex::fliper) {
            // Half the diagonal, because the corners reach furthest when the part turns: 3 by 4
            // gives a radius of 2.5.
            const float r = std::hypot(0.5f * reach.flipperWidth, 0.5f * reach.flipperThickness);
            sweeps.push_back({"the flipper at " + Place(at), at, at, r});  // it swings all the way round
        }
    }
    const kx::Vector2 balkHalf(0.5f * reach.balkWidth, 0.5f * reach.beamThickness);
    for (const Sweep& s : sweeps) {
        // The higher end of the spine plus the radius is the highest point of a capsule, whatever
        // its tilt.
        const float top = std::max(s.a.y, s.b.y) + s.r;
        if (floorHeight > 0 && top > floorHeight + kSlack) {
            char text[96];
            std::snprintf(text, sizeof text, " reaches y %.2f, into the floor above (its rows end at %.2f)",
                          static_cast<double>(top), static_cast<double>(floorHeight));
            shape.Add(s.what + text);
        }
        for (const kx::Vector2 c : balks) {
            // Along the capsule's spine in steps far below any part's thickness.
            const float length = glm::length(s.b - s.a);
            // A spine of length 1 is sampled in about 50 steps. A disc has length 0, and the
            // minimum of 1 keeps the division below from being by zero.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.02f)));
            float nearest = 1e9f;
            for (int i = 0; i <= steps; ++i) {
                const kx::Vector2 q = s.a + (s.b - s.a) * (static_cast<float>(i) / static_cast<float>(steps));
                nearest = std::min(nearest, RectDistance(q, c, balkHalf));
            }
            // Overlaps up to the slack pass: with a radius of 1, a nearest distance of 0.99 is
            // accepted and 0.9 is reported.
            if (nearest < s.r - kSlack) shape.Add(s.what + " sweeps through the balk at " + Place(c));
        }
    }
}

}  // namespace

void ContentCheck::CheckSectionMap(const TextAsset& asset, const std::string& file) {
    const Shape shape{file, &faults_};
    // The record first: it refuses oversized maps, bad names and malformed JSON with a clear message.
    const Section section(asset);
    // Parsed a second time because the checks below look at raw values, such as tile sets and
    // property names.
    const kx::JsonDocument doc = kx::JsonDocument::Parse(asset.text, asset.name);
    const kx::JsonValue root = doc.root();
    CheckMapName(shape, asset.name);
    CheckTileSet(shape, root["tilesets"]);
    const kx::JsonValue layers = root["layers"];
    const int w = section.mapWidth();
    const int h = section.mapHeight();
    // Leaving here also skips the counts at the end, so a map with broken layers adds nothing to
    // the band sums.
    if (!CheckMapLayers(shape, layers, w, h, haveCourse_ ? pieceHeight_ : 0.0f)) return;
    const MapCells cells = CheckTileCodes(shape, layers[std::size_t{0}]["data"], w, h, section);
    CheckBalks(shape, cells, w);
    CheckMapObjects(shape, layers[std::size_t{1}]["objects"], w, h);
    CheckPools(shape, section);
    CheckSweeps(shape, section, options_.reach, haveCourse_ ? pieceHeight_ : 0.0f);
    // These counts are what the band checks in CheckSectionMaps add up after the last file.
    bulletSpots_.emplace_back(asset.name, static_cast<int>(section.bulletPos.size()));
    std::map<int, int>& counts = pooledCounts_[asset.name];
    for (const Placement& p : section.sectionObjects) ++counts[static_cast<int>(p.index())];
}
