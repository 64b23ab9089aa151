/*
 * Reads the gun records from config/guns.json, checks them and builds the Guns table. Load gets
 * the text and parses it, FromJson refuses the record if Problems finds anything, and only then
 * are the values copied out. Problems can also be called by itself to list the faults without an
 * exception. Array order matters throughout: Find turns a gun type into a position in guns, and
 * Transfer changes which record stands at a position.
 */
#include "level/Guns.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"

namespace {

// Also bounds globalIndex, which runs 0..15, so a full list of sixteen guns can still give each
// one its own index.
constexpr int kMaxGuns = 16;  // g1..g16
constexpr int kMaxSkins = 6;  // skin numbers 0..5 in the profile's records
constexpr int kTapticKinds = 4;

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// The result starts with a space because callers append it straight to a field path, giving for
// example "guns[2].model is missing".
std::string Kind(const kx::JsonValue& v) {
    return v.exists() ? " is a " + std::string(v.KindName()) : std::string(" is missing");
}

// Shared field checks that append to the caller's list instead of stopping, so one pass can report
// several faults. It holds only a reference, so the list must outlive it.
struct Lines {
    std::vector<std::string>& out;

    void Keys(const kx::JsonValue& v, const std::string& where, std::initializer_list<std::string_view> allowed) {
        for (const std::string& key : v.Keys()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                out.push_back(where + " has an unknown key " + Quoted(key) + " (misspelt?)");
        }
    }
    // Both bounds are allowed values. True means an integer within them; the duplicate checks wait
    // for that before they record the number.
    bool Int(const kx::JsonValue& v, const std::string& what, int lo, int hi) {
        if (!v.IsInteger()) {
            out.push_back(what + (v.exists() ? Kind(v) + ", not a whole number" : Kind(v)));
            return false;
        }
        if (v.AsInt() < lo || v.AsInt() > hi) {
            out.push_back(what + " is " + std::to_string(v.AsInt()) + ", outside " + std::to_string(lo) + ".." +
                          std::to_string(hi));
            return false;
        }
        return true;
    }
    bool Text(const kx::JsonValue& v, const std::string& what) {
        if (v.IsString() && !v.AsString().empty()) return true;
        out.push_back(what + (v.IsString() ? " is empty" : v.exists() ? Kind(v) + ", not text" : Kind(v)));
        return false;
    }
};

}  // namespace

// Gun types count from 1 and the list from 0: with three guns, type 1 gives guns[0], type 3 gives
// guns[2], and 0 or 4 gives nullptr. The pointer refers to a place in the list, so after Transfer
// it may show a different gun.
const GunSettings* Guns::Find(GunType type) const {
    const int n = static_cast<int>(type);
    if (n < 1 || n > static_cast<int>(guns.size())) return nullptr;
    return &guns[static_cast<std::size_t>(n - 1)];
}

// Swaps whole records, so name, globalIndex and skins move together while the gun types stay with
// the positions. With from 0 and to 2, type 1 then finds the gun that was third. A second call
// swaps them back, and an index outside the list leaves everything as it was.
void Guns::Transfer() {
    const int n = static_cast<int>(guns.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return;
    std::swap(guns[static_cast<std::size_t>(from)], guns[static_cast<std::size_t>(to)]);
}

// Returns one line per fault, in the order met, and an empty list for a usable record. It goes on
// after a bad field, and leaves early only where the root or guns has the wrong kind and there is
// nothing left to walk.
std::vector<std::string> Guns::Problems(const kx::JsonValue& root) {
    std::vector<std::string> out;
    Lines lines{out};
    if (!root.IsObject()) {
        out.push_back("the record is a " + std::string(root.KindName()) + ", not an object");
        return out;
    }
    lines.Keys(root, "the record", {"from", "to", "guns"});
    const kx::JsonValue list = root["guns"];
    const int count = list.IsArray() ? static_cast<int>(list.size()) : 0;
    for (const char* key : {"from", "to"}) {
        // Both keys may be left out. Three guns allow 0..2; with no usable list the range shrinks
        // to 0..0, because max keeps the upper bound from becoming -1.
        if (root[key].exists()) lines.Int(root[key], key, 0, std::max(count - 1, 0));
    }
    if (!list.IsArray()) {
        out.push_back("guns" + Kind(list) + ", not an array of gun records");
        return out;
    }
    if (count < 1 || count > kMaxGuns) {
        out.push_back("guns has " + std::to_string(count) + " records; a gun type reaches 1 to " +
                      std::to_string(kMaxGuns));
    }
    std::set<std::string> names;
    std::set<int> indices;
    for (int i = 0; i < count; ++i) {
        const kx::JsonValue g = list[static_cast<std::size_t>(i)];
        // The position comes first because the name may be missing or repeated; a usable name is
        // added below to make later messages easier to place.
        std::string where = "guns[" + std::to_string(i) + "]";
        if (!g.IsObject()) {
            out.push_back(where + " is not an object");
            continue;
        }
        if (g["name"].IsString() && !g["name"].AsString().empty()) where += " " + Quoted(g["name"].AsString());
        lines.Keys(
            g, where,
            {"name", "globalIndex", "model", "taptic", "shotVector", "shootForce", "bullets", "shootSpeed", "skins"});
        // The && order matters: a name enters the set only once it is known to be non-empty text,
        // so two guns without names are reported as missing names, not as a clash.
        if (lines.Text(g["name"], where + ".name") && !names.insert(std::string(g["name"].AsString())).second)
            out.push_back(where + ".name is used by an earlier gun; the remote keys would clash");
        if (lines.Int(g["globalIndex"], where + ".globalIndex", 0, kMaxGuns - 1) &&
            !indices.insert(g["globalIndex"].AsInt()).second)
            out.push_back(where + ".globalIndex " + std::to_string(g["globalIndex"].AsInt()) +
                          " is used by an earlier gun; both would share one progress record");
        lines.Text(g["model"], where + ".model");
        lines.Int(g["taptic"], where + ".taptic", 0, kTapticKinds - 1);
        const kx::JsonValue sv = g["shotVector"];
        // The size and both kinds are tested before either number is read. The range tests below
        // are written as !(...) so that a NaN, which fails every comparison, is reported too.
        if (!sv.IsArray() || sv.size() != 2 || !sv[std::size_t{0}].IsNumber() || !sv[std::size_t{1}].IsNumber()) {
            out.push_back(where + ".shotVector" + (sv.exists() ? " is not [x, y]" : Kind(sv)));
        } else {
            // x divides the sideways push and the falling speed: 0 or less would blow up or invert the shot.
            if (!(sv[std::size_t{0}].AsFloat() > 0.0f)) out.push_back(where + ".shotVector x must be above 0");
            const float y = sv[std::size_t{1}].AsFloat();
            if (!(y >= 0.0f && y <= 1.0f)) out.push_back(where + ".shotVector y must lie in 0..1 (a share)");
        }
        lines.Int(g["shootForce"], where + ".shootForce", 1, 1000);
        lines.Int(g["bullets"], where + ".bullets", 1, 1000);
        const kx::JsonValue speed = g["shootSpeed"];
        if (!speed.IsNumber()) {
            out.push_back(where + ".shootSpeed" + (speed.exists() ? Kind(speed) + ", not a number" : Kind(speed)));
        } else if (!(speed.AsFloat() > 0.0f)) {
            out.push_back(where + ".shootSpeed must be above 0 seconds");
        }
        const kx::JsonValue skins = g["skins"];
        if (!skins.IsArray()) {
            out.push_back(where + ".skins" + Kind(skins) + ", not an array");
            continue;
        }
        if (skins.size() < 1 || skins.size() > kMaxSkins)
            out.push_back(where + ".skins has " + std::to_string(skins.size()) + " skins; a gun has 1 to " +
                          std::to_string(kMaxSkins));
        // Made anew for each gun, so two guns may both have a skin 0. Indices need not be
        // consecutive: 0 and 5 pass, while 0 and 0 is reported.
        std::set<int> skinIndices;
        for (std::size_t k = 0; k < skins.size(); ++k) {
            const kx::JsonValue s = skins[k];
            const std::string at = where + ".skins[" + std::to_string(k) + "]";
            if (!s.IsObject()) {
                out.push_back(at + " is not an object");
                continue;
            }
            lines.Keys(s, at, {"index", "look"});
            if (lines.Int(s["index"], at + ".index", 0, kMaxSkins - 1) &&
                !skinIndices.insert(s["index"].AsInt()).second)
                out.push_back(at + ".index " + std::to_string(s["index"].AsInt()) + " is used by an earlier skin");
            lines.Text(s["look"], at + ".look");
        }
    }
    return out;
}

// All or nothing: any problem throws before a Guns is filled, with every line joined by "; " so
// the author sees them together. The reads below lean on this and do not check kinds or ranges
// again.
Guns Guns::FromJson(const kx::JsonValue& root, const std::string& resource) {
    const std::vector<std::string> problems = Problems(root);
    if (!problems.empty()) {
        std::string text;
        for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
        throw ContentError(resource, text);
    }
    Guns out;
    out.from = root["from"].AsInt();
    out.to = root["to"].AsInt();
    const kx::JsonValue list = root["guns"];
    // Keeps the file's order, since the position decides the gun type that Find answers to.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const kx::JsonValue g = list[i];
        GunSettings r;
        // Text is copied into strings of its own, so the result stays valid after Load has let go
        // of the document.
        r.name = std::string(g["name"].AsString());
        r.globalIndex = g["globalIndex"].AsInt();
        r.model = std::string(g["model"].AsString());
        r.taptic = g["taptic"].AsInt();
        r.shotVector = {g["shotVector"][std::size_t{0}].AsFloat(), g["shotVector"][std::size_t{1}].AsFloat()};
        r.shootForce = g["shootForce"].AsInt();
        r.bullets = g["bullets"].AsInt();
        r.shootSpeed = g["shootSpeed"].AsFloat();
        const kx::JsonValue skins = g["skins"];
        for (std::size_t k = 0; k < skins.size(); ++k) {
            SkinSettings s;
            s.index = skins[k]["index"].AsInt();
            s.look = std::string(skins[k]["look"].AsString());
            r.skins.push_back(std::move(s));
        }
        out.guns.push_back(std::move(r));
    }
    return out;
}

std::filesystem::path Guns::File(const std::filesystem::path& assetsDir) { return assetsDir / "config" / "guns.json"; }

Guns Guns::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = File(assetsDir);
    // Outside the try because ReadText already throws ContentError with the file's name.
    const std::string text = ContentFiles::ReadText(file);
    try {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text, file.string());
        return FromJson(doc.root(), file.string());
    } catch (const kx::JsonError& e) {
        // Rethrown as ContentError so that callers handle bad JSON the same way as a missing file
        // or a faulty record.
        throw ContentError(file.string(), e.problem());
    }
}
