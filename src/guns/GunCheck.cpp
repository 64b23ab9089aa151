/*
 * Turns mistakes in the gun records into a list of readable faults instead of stopping at the
 * first. Run reads and parses the file, checks its shape and only then loads the records for
 * Problems, which compares them with the remote tuning rows and tests the geometry of their
 * models. The geometry tests use the same GunModels functions that supply the model and its centre
 * of mass, so they judge derived values, not copies.
 */
#include "guns/GunCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "guns/GunModels.h"
#include "guns/GunSkins.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/Guns.h"
#include "profile/DefaultSettings.h"

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// "22,9,1" -> force, bullets, speed; false when it does not read so.
bool Tuning(std::string_view row, int& force, int& bullets, float& speed) {
    // For "22,9,1" the commas are at 2 and 4, giving "22", "9" and "1". With no comma at all, a +
    // 1 wraps to 0 and the second search fails too, so the next line rejects the row.
    const std::size_t a = row.find(','), b = row.find(',', a + 1);
    if (a == std::string_view::npos || b == std::string_view::npos) return false;
    const auto whole = [](std::string_view t, int& out) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The number must use up its whole field: "22x" is refused, and so is a fourth value,
        // because the speed field would then read "1,5". The outputs may be half written on
        // failure, so use them only after true.
        return ec == std::errc() && end == t.data() + t.size();
    };
    const std::string_view s = row.substr(b + 1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), speed);
    return whole(row.substr(0, a), force) && whole(row.substr(a + 1, b - a - 1), bullets) && ec == std::errc() &&
           end == s.data() + s.size();
}

// The border counts as inside, and slack widens the box by that much on each side.
bool InsideBox(const GunBox& b, kx::Vector2 p, float slack = 0.0f) {
    const kx::Vector2 d = glm::abs(p - b.center);
    return d.x <= b.size.x * 0.5f + slack && d.y <= b.size.y * 0.5f + slack;
}

}  // namespace

kx::Vector2 GunCheck::StartKick(kx::Vector2 gunPoint1, kx::Vector2 gunPoint2) {
    // Euler z = -90 turns model (x, y) into world (y, -x).
    const kx::Vector2 d = gunPoint1 - gunPoint2;
    return {d.y, -d.x};
}

std::vector<std::string> GunCheck::Problems(const Guns& guns) {
    std::vector<std::string> out;
    const auto& rows = DefaultSettings::Guns;
    if (guns.guns.size() != rows.size()) {
        out.push_back("there are " + std::to_string(guns.guns.size()) + " gun records; the remote tuning has " +
                      std::to_string(rows.size()) + " rows, one per gun");
    }
    for (std::size_t i = 0; i < guns.guns.size(); ++i) {
        const GunSettings& g = guns.guns[i];
        const std::string where = "guns[" + std::to_string(i) + "] " + Quoted(g.name);
        // A wrong record count is reported above, but the records that do have a row are still
        // compared.
        if (i < rows.size()) {
            if (g.name != rows[i].name) {
                out.push_back(where + " should be " + Quoted(rows[i].name) + ": the remote keys " +
                              std::string(rows[i].name) + "_GUN and _SKINS belong to this position");
            } else {
                int force = 0, bullets = 0;
                float speed = 0;
                if (Tuning(rows[i].gun, force, bullets, speed) &&
                    (g.shootForce != force || g.bullets != bullets || std::fabs(g.shootSpeed - speed) > 1e-6f)) {
                    out.push_back(where + " has the fallback tuning " + std::to_string(g.shootForce) + "," +
                                  std::to_string(g.bullets) + "," + std::to_string(g.shootSpeed) +
                                  " but the remote default is " + std::string(rows[i].gun));
                }
            }
        }
        for (std::size_t k = 0; k < g.skins.size(); ++k) {
            if (!GunSkins::Known(g.skins[k].look))
                out.push_back(where + " skins[" + std::to_string(k) + "] wears the unknown look " +
                              Quoted(g.skins[k].look));
        }
        const GunModel* m = GunModels::Find(g.model);
        if (!m) {
            out.push_back(where + " names the unknown model " + Quoted(g.model));
            // The remaining checks need a model, so only this record's geometry is skipped.
            continue;
        }
        const kx::Vector2 kick = StartKick(m->gunPoint1, m->gunPoint2);
        const float len = glm::length(kick);
        // The clamp keeps rounding from handing acos a value just past 1, which would give NaN.
        // Points that coincide have no direction; they count as 180 degrees and so fail.
        const float tilt = len > 1e-5f ? std::acos(std::clamp(kick.y / len, -1.0f, 1.0f)) * 57.29578f : 180.0f;
        if (tilt > kMaxKickTilt) {
            out.push_back(where + " model " + Quoted(g.model) + ": at the start orientation the shot pushes " +
                          std::to_string(static_cast<int>(tilt)) + " degrees off straight up (at most " +
                          std::to_string(static_cast<int>(kMaxKickTilt)) + ")");
        }
        const kx::Vector3 com = GunModels::CenterOfMass(*m, static_cast<float>(g.shootForce));
        bool inSolid = false;
        for (const GunBox& b : m->solids) inSolid = inSolid || InsideBox(b, {com.x, com.y});
        // One box holding the point is enough. The comparison is strict: a shootForce of 0 puts
        // the centre exactly on the bore, where a shot has no lever, and that is reported.
        if (!inSolid || !(com.y < m->gunPoint2.y)) {
            out.push_back(where + " model " + Quoted(g.model) +
                          ": the centre of mass must lie below the bore inside a solid box, or a shot spins it the "
                          "wrong way or not at all");
        }
        bool held = true;
        for (const GunBox& b : m->solids) {
            // Two opposite corners settle it for unrotated boxes. The slack of 1e-4 absorbs
            // rounding where a solid ends right on the trigger's border.
            held = held && InsideBox(m->trigger, b.center - b.size * 0.5f, 1e-4f) &&
                   InsideBox(m->trigger, b.center + b.size * 0.5f, 1e-4f);
        }
        if (!held) {
            out.push_back(where + " model " + Quoted(g.model) +
                          ": a solid box reaches out of the trigger box, so the gun could touch a pick-up without "
                          "collecting it");
        }
    }
    return out;
}

std::vector<ContentCheck::Fault> GunCheck::Run(const std::filesystem::path& assetsDir) {
    const std::string file = Guns::File(assetsDir).string();
    std::vector<ContentCheck::Fault> out;
    try {
        const std::string text = ContentFiles::ReadText(file);
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text, file);
        const std::vector<std::string> shape = Guns::Problems(doc.root());
        for (const std::string& p : shape) out.push_back({file, p});
        // Records are loaded only from a document of the right shape; otherwise the shape faults
        // are the whole answer.
        if (!shape.empty()) return out;
        for (const std::string& p : Problems(Guns::FromJson(doc.root(), file))) out.push_back({file, p});
    } catch (const ContentError& e) {
        out.push_back({file, e.problem()});
    } catch (const kx::JsonError& e) {
        out.push_back({file, e.problem()});
    }
    return out;
}
