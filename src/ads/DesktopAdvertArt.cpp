/*
 * Paints one frame of a promotional animation as a function of time, carrying no animation state
 * from one frame to the next. The motion helpers turn a time into the gun's pose, the camera
 * height and the pick-up moments, and the scenery, the bursts and the coin counter are all derived
 * from them, so they agree at every instant. Draw maps the reference area onto the viewport, packs
 * that with the pose into a Canvas and runs the drawing steps from back to front. Each step paints
 * over the earlier ones, so the order of calls is the layering. Y grows upwards throughout.
 */
#include "ads/DesktopAdvertArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/HexColor.h"
#include "engine/render/SpriteBatch.h"
#include "engine/tween/Ease.h"

using kx::Color;
using kx::Ease;
using kx::EvaluateEase;
using kx::Hex;
using kx::OverlayPainter;
using kx::SpriteBatch;
using kx::TextAnchor;
using kx::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRefWidth = 540, kRefHeight = 960;

// The gun's flight: every shot sets its climb speed to kKick against gravity, so every shot
// gains the same height and the camera can climb at the mean rate while the gun bobs.
constexpr float kShotFirst = 0.25f;
// Also the length of one hop and of one full spin, so changing it moves the climb rate and every
// pick-up time too.
constexpr float kShotEvery = 0.72f;
constexpr float kKick = 900;      // reference pixels per second
constexpr float kGravity = 2200;  // reference pixels per second squared
constexpr float kNetPerShot = kKick * kShotEvery - 0.5f * kGravity * kShotEvery * kShotEvery;
// 77.76 / 0.72 = 108 reference pixels per second. Camera moves at exactly this rate, which is what
// brings the gun back to kGunBaseY at every shot.
constexpr float kClimbRate = kNetPerShot / kShotEvery;
constexpr float kGunBaseY = 330;     // screen height of the gun at each shot
constexpr float kGunUnit = 108;      // reference pixels per gun model unit
// Has to follow the muzzle piece in DrawGun, which is centred at x 0.88 with width 0.22 and so
// ends at 0.99. The flash and the bullet start here.
const Vector2 kMuzzle{1.0f, 0.19f};  // in gun units, muzzle along +x

// Pickups fade out before they reach the counters at the top.
constexpr float kHudBottom = 870;
// Opacity of a pick-up at screen height y: 1 up to 810, 0.5 at 840 and 0 from 870 upwards.
float UnderHud(float y) { return std::clamp((kHudBottom - y) / 60.0f, 0.0f, 1.0f); }

// Shots after which a coin (or the star) waits at the top of the hop.
constexpr int kCoinShots[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
// The one shot missing from kCoinShots, so the star never shares a hop with a coin and
// CoinsCollected does not count it.
constexpr int kStarShot = 4;
// 0.45 * 0.72 = 0.324 s after the shot. The gun is then 141 pixels above kGunBaseY, just short of
// its highest point on screen, 142.56 at 0.36 s.
constexpr float kPickupPhase = 0.45f;  // of a hop

// Multiplies the alpha instead of replacing it, so a colour that is already translucent, like the
// gun's shine, keeps its proportion when faded.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

const Color kInk = Hex(0x3A2462);  // outlines and dark text
const Color kGunLine = Hex(0x2A2340);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The easing helpers pass their input on unclamped, and callers do go outside 0 to 1: DrawToast
// reaches 7.2 and DrawTitle starts far below 0. They count on EvaluateEase holding its end values
// there.
float OutCubic(float t) { return EvaluateEase(Ease::OutCubic, t); }
float InCubic(float t) { return EvaluateEase(Ease::InCubic, t); }
float OutBack(float t) { return EvaluateEase(Ease::OutBack, t); }
// glm::smoothstep clamps its input, so times before and after the fade give 0 and 1.
float Smooth(float t) { return glm::smoothstep(0.0f, 1.0f, t); }
// Repeatable scatter between 0 and 1: the same index gives the same value in every frame, so dust
// and confetti need no stored particles. Callers add different offsets to the index to get
// unrelated values for one particle.
float Hash(int i) {
    const float v = std::sin(static_cast<float>(i) * 12.9898f + 4.1414f) * 43758.5453f;
    return v - std::floor(v);
}

struct GunPose {
    Vector2 position;  // reference screen pixels
    float angle;       // radians; -pi/2 is muzzle down
    int shot;          // the last shot, -1 before the first
    float sinceShot;   // seconds
};

// Height climbed by the view. It stays 0 until the first shot, while the gun still hangs at
// kGunBaseY.
float Camera(float t) { return kClimbRate * std::max(0.0f, t - kShotFirst); }

// Closed-form pose, computed from the time alone. At t = 1.0 the quotient 0.75 / 0.72 gives shot 1
// with 0.03 s gone, and the gun is at 330 + 792 * 0.03 - 1100 * 0.0009 = 352.8.
GunPose GunAt(float t) {
    GunPose g{};
    // Sways between 236 and 304. The formula is shared by both branches, so x does not jump at the
    // first shot.
    g.position.x = 270 + 34 * std::sin(1.3f * t);
    if (t < kShotFirst) {
        g.shot = -1;
        g.sinceShot = 0;
        g.position.y = kGunBaseY;
        g.angle = -0.5f * kPi + 0.12f * std::sin(4 * t);
        return g;
    }
    g.shot = static_cast<int>(std::floor((t - kShotFirst) / kShotEvery));
    g.sinceShot = t - kShotFirst - static_cast<float>(g.shot) * kShotEvery;
    const float tau = g.sinceShot;
    // Screen height, so the camera's rate is taken off the kick: 900 - 108 = 792. At tau = 0.72
    // both terms are 570.24 and cancel, which joins one hop to the next without a step.
    g.position.y = kGunBaseY + (kKick - kClimbRate) * tau - 0.5f * kGravity * tau * tau;
    // One whole turn per hop, in alternating directions. Because it is a full 2 pi, the muzzle is
    // down again when the next shot goes off; a partial turn would make the angle jump there.
    const float turn = (g.shot % 2 == 0 ? 1.0f : -1.0f) * 2 * kPi * OutCubic(tau / kShotEvery);
    g.angle = -0.5f * kPi + turn;
    return g;
}

// A point on the gun's path in world height (reference pixels climbed since the start).
Vector2 WorldOfGun(float t) {
    // Adding the camera height back undoes the scrolling. X needs no such step because the view
    // moves only vertically.
    const GunPose g = GunAt(t);
    return {g.position.x, g.position.y - kGunBaseY + Camera(t)};
}

// The single source for when a pick-up is taken. The counter and the bursts both use it, so the
// number changes at the moment the burst starts.
float PickupTime(int shot) { return kShotFirst + (static_cast<float>(shot) + kPickupPhase) * kShotEvery; }

// Inverse of WorldOfGun: ScreenY(WorldOfGun(t).y, t) is the gun's own screen height at t. For the
// first coin, at 0.574 s, that is 330 + 176 - 35 = 471.
float ScreenY(float worldHeight, float t) { return kGunBaseY + worldHeight - Camera(t); }

// Builds the gun from rounded boxes given in gun units around its centre. Each box's centre is
// rotated about the gun's centre and the box itself is turned by the same angle plus its own, so
// the parts stay together at any angle and size.
void DrawGun(OverlayPainter& p, Vector2 center, float angle, float unit, float alpha) {
    struct Piece {
        Vector2 center, size;
        float radius, angle;
        Color bottom, top;
        bool outlined;
    };
    // Table order is paint order, so details such as the rail and the shine must come after the
    // slide they lie on.
    const Piece pieces[] = {
        {{-0.55f, -0.32f}, {0.30f, 0.62f}, 0.07f, -12 * kPi / 180, Hex(0x9B6236), Hex(0xD29560), true},  // grip
        {{-0.13f, -0.06f}, {0.22f, 0.18f}, 0.05f, 0, Hex(0x3C4254), Hex(0x4F576C), true},                // guard
        {{0.00f, 0.16f}, {1.60f, 0.28f}, 0.07f, 0, Hex(0x59627A), Hex(0x8D97AE), true},                  // slide
        {{0.88f, 0.19f}, {0.22f, 0.17f}, 0.04f, 0, Hex(0x262A36), Hex(0x3A3F50), true},                  // muzzle
        {{0.05f, 0.31f}, {1.20f, 0.05f}, 0.02f, 0, Hex(0x2C303C), Hex(0x2C303C), false},                 // rail
        {{0.66f, 0.345f}, {0.10f, 0.08f}, 0.02f, 0, Hex(0x2C303C), Hex(0x2C303C), false},                // sights
        {{-0.66f, 0.345f}, {0.10f, 0.08f}, 0.02f, 0, Hex(0x2C303C), Hex(0x2C303C), false},
        {{0.22f, 0.16f}, {0.30f, 0.06f}, 0.03f, 0, Hex(0x30343F), Hex(0x30343F), false},                   // port
        {{-0.02f, 0.245f}, {1.40f, 0.045f}, 0.02f, 0, Hex(0xFFFFFF, 0.35f), Hex(0xFFFFFF, 0.35f), false},  // shine
    };
    const float outline = 0.055f;
    // All outlines go down before any fill. The fills then cover the inner parts of the outlines
    // and one line is left around the whole silhouette; drawing piece by piece would leave dark
    // lines where parts join.
    for (const Piece& piece : pieces) {
        if (!piece.outlined) continue;
        p.RoundedBox(center + OverlayPainter::Rotate(piece.center * unit, angle), (piece.size + 2 * outline) * unit,
                     (piece.radius + outline) * unit, angle + piece.angle, WithAlpha(kGunLine, alpha));
    }
    for (const Piece& piece : pieces)
        p.RoundedBox(center + OverlayPainter::Rotate(piece.center * unit, angle), piece.size * unit,
                     piece.radius * unit, angle + piece.angle, WithAlpha(piece.bottom, alpha),
                     WithAlpha(piece.top, alpha));
}

void DrawCoin(OverlayPainter& p, Vector2 c, float r, float spin, float alpha) {
    // Narrowing the width by the cosine makes the flat coin seem to turn. The floor of 0.18 keeps
    // a sliver visible when it is edge-on.
    const float sx = std::max(0.18f, std::abs(std::cos(spin)));
    // The rim adds an eighth of the radius, 2.5 for a coin of 20, so it keeps its proportion at
    // every coin size.
    p.Ellipse(c, {(r + 2.5f * r / 20) * sx, r + 2.5f * r / 20}, 0, Hex(0x8A5314, alpha));
    p.Ellipse(c, {r * sx, r}, 0, Hex(0xE8961C, alpha));
    p.Ellipse(c, {0.74f * r * sx, 0.74f * r}, 0, Hex(0xFFD54A, alpha));
    p.Ellipse(c + Vector2(-0.28f * r * sx, 0.3f * r), {0.18f * r * sx, 0.3f * r}, 0, Hex(0xFFFFFF, 0.75f * alpha));
}

OverlayPainter::TextStyle Style(float size, float scale) {
    OverlayPainter::TextStyle s;
    s.size = size * scale;
    s.outline = kInk;
    // No outline by default; callers that want one set the width, already multiplied by the scale.
    s.outlineWidth = 0;
    return s;
}

}  // namespace

DesktopAdvertArt::Layout DesktopAdvertArt::LayoutFor(int width, int height) {
    Layout l;
    // A minimised window can be 0 wide or high. Raising both to 1 keeps the scale above zero.
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    // The smaller ratio makes the whole reference area fit, and the origin centres it. For 1920 x
    // 1080 the scale is 1.125 and the origin (656.25, 0).
    l.scale = std::min(w / kRefWidth, h / kRefHeight);
    l.origin = {0.5f * (w - kRefWidth * l.scale), 0.5f * (h - kRefHeight * l.scale)};
    // At uses scale and origin, so both have to be set before this line.
    l.closeCenter = l.At(500, 918);
    l.closeRadius = 22 * l.scale;
    l.closeHitRadius = 40 * l.scale;
    return l;
}

int DesktopAdvertArt::CoinsCollected(float time) {
    int n = 0;
    // Each comparison adds 0 or 1. The count is worked out afresh from the time, so at 2.0 s it is
    // 2 (taken at 0.574 and 1.294) whichever frames were drawn before.
    for (int shot : kCoinShots) n += time >= PickupTime(shot);
    return n;
}

namespace {

// What every drawing step of a frame needs: where to draw, at what scale, at what time.
struct Canvas {
    // The drawing steps unpack these fields by position with structured bindings, and Draw fills
    // them by position too. Swapping two floats here would still compile but exchange their
    // meaning everywhere.
    OverlayPainter& p;
    DesktopAdvertArt::Layout L;
    float s;     // viewport pixels per reference pixel
    float t;     // seconds since the advert opened, >= 0
    float W, H;  // the viewport, pixels
    GunPose gun;
    Vector2 gunAt;  // the gun's centre, viewport pixels
};

constexpr float kVideoSeconds = DesktopAdvertArt::kVideoSeconds;
constexpr float kEndCardStart = DesktopAdvertArt::kEndCardStart;

// The shaft: a pale gradient, soft light, drifting dust, salmon walls with room seams.
void DrawBackdrop(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const float cam = Camera(t);
    // Uses the raw viewport size, not the layout, so the bands beside or above the reference area
    // are painted too.
    p.Gradient(0, 0, W, H, Hex(0xA9D3D6), Hex(0xDDF2EF));
    p.Glow(L.At(150, 700), 420 * s, Hex(0xFFFFFF, 0.35f));
    p.Glow(L.At(420, 260), 360 * s, Hex(0xFFFFFF, 0.22f));
    for (int i = 0; i < 16; ++i) {
        // Drifts at 0.45 of the camera's speed, which makes the dust look further away than the
        // walls. It wraps over 1100 pixels, from -70 to 1030, so specks vanish and return off
        // screen. The added 4400 is four whole wraps: it leaves the position alone but keeps
        // fmod's input positive for the first 90 seconds, as fmod keeps the sign of its input.
        const float y = std::fmod(Hash(i + 40) * 1100 - 0.45f * cam + 4400, 1100.0f) - 70;
        const float x = 60 + 420 * Hash(i + 70);
        p.Disc(L.At(x, y), (2.5f + 3 * Hash(i + 90)) * s, Hex(0xFFFFFF, 0.55f));
    }
}

// Light rays turning behind the gun.
void DrawLightRays(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    for (int r = 0; r < 12; ++r) {
        // Twelve rays spaced 30 degrees apart, each 0.18 radians wide, turning together at a
        // quarter radian per second.
        const float a = 0.25f * t + static_cast<float>(r) * kPi / 6;
        const Vector2 d0(std::cos(a - 0.09f), std::sin(a - 0.09f)), d1(std::cos(a + 0.09f), std::sin(a + 0.09f));
        p.Triangle(gunAt, gunAt + d0 * (320 * s), gunAt + d1 * (320 * s), Hex(0xFFFFFF, 0.17f));
    }
    p.Glow(gunAt, 150 * s, Hex(0xFFFFFF, 0.45f));
}

// Salmon walls with a seam at every room.
void DrawWalls(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    // Each wall runs from its inner edge to the side of the viewport, so a wide window gets wider
    // walls instead of empty bars. At 1920 x 1080 the left wall ends at 656.25 + 40 * 1.125 =
    // 701.25.
    const float wallL = L.At(40, 0).x, wallR = L.At(500, 0).x;
    p.Rect(0, 0, wallL, H, Hex(0xF6A191));
    p.Rect(wallR, 0, W - wallR, H, Hex(0xF6A191));
    p.Rect(wallL - 8 * s, 0, 8 * s, H, Hex(0xB96F7E));
    p.Rect(wallR, 0, 8 * s, H, Hex(0xB96F7E));
    p.Rect(wallL - 14 * s, 0, 3 * s, H, Hex(0xFFC9BC, 0.8f));
    p.Rect(wallR + 11 * s, 0, 3 * s, H, Hex(0xFFC9BC, 0.8f));
    for (int room = 0; room < 8; ++room) {
        // Seams lie every 480 pixels of world height. The eight reach 3240, while the view at 10 s
        // shows heights up to about 1680, so a much longer or faster climb needs more rooms.
        const float y = ScreenY(480.0f * static_cast<float>(room) - 120, t);
        if (y < -40 || y > kRefHeight + 40) continue;
        p.Rect(0, L.At(0, y).y, wallL - 8 * s, 12 * s, Hex(0xD9877F));
        p.Rect(wallR + 8 * s, L.At(0, y).y, W - wallR - 8 * s, 12 * s, Hex(0xD9877F));
        p.Rect(wallL, L.At(0, y).y + 2 * s, wallR - wallL, 3 * s, Hex(0xFFFFFF, 0.28f));
    }
}

// Beams on alternate sides, clear of the gun's path.
void DrawBeams(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    for (int i = 0; i < 10; ++i) {
        const float y = ScreenY(230.0f + 300.0f * static_cast<float>(i), t);
        if (y < -80 || y > kRefHeight + 80) continue;
        const bool left = i % 2 == 0;
        // A beam 180 long centred at 118 starts near 30, overlapping the wall edge at 40, so no
        // gap shows at its root. The right side mirrors this.
        const Vector2 c = L.At(left ? 118 : 422, y);
        const float a = (left ? -11.0f : 11.0f) * kPi / 180;
        // Darker copy, 9 pixels lower, drawn first so that only its lower edge shows as the beam's
        // thickness.
        p.RoundedBox(c + Vector2(0, -9 * s), {180 * s, 30 * s}, 8 * s, a, Hex(0x5557B8));
        p.RoundedBox(c, {180 * s, 30 * s}, 8 * s, a, Hex(0x7B7EE6), Hex(0x9A9CF4));
    }
}

// The "+1" and "+5" that rise from a pick-up.
OverlayPainter::TextStyle PopStyle(float s) {
    OverlayPainter::TextStyle popStyle = Style(30, s);
    popStyle.outline = Hex(0x8A5314);
    popStyle.outlineWidth = 3 * s;
    popStyle.top = Hex(0xFFF3A0);
    popStyle.bottom = Hex(0xFFB627);
    return popStyle;
}

// Coins waiting at the top of a hop, and their burst once picked up.
void DrawCoins(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    OverlayPainter::TextStyle popStyle = PopStyle(s);
    for (int j = 0; j < static_cast<int>(std::size(kCoinShots)); ++j) {
        const float when = PickupTime(kCoinShots[j]);
        // The coin hangs where the gun will be at that moment, so the two meet without any
        // collision test. Changing the gun's motion moves the coins along with it.
        const Vector2 w = WorldOfGun(when);
        const float y = ScreenY(w.y, t);
        if (y < -60 || y > kHudBottom) continue;
        const Vector2 c = L.At(w.x, y);
        const float age = t - when;
        // Before the pick-up the coin waits, spinning with a phase set by its index. Afterwards a
        // 0.6 s burst stays at the same world point, sinking as the camera climbs. Pick-ups are at
        // least 0.72 s apart, so two coin bursts never overlap.
        if (age < 0) {
            DrawCoin(p, c, 20 * s, 2.6f * t + static_cast<float>(j), UnderHud(y));
        } else if (age < 0.6f) {
            const float k = age / 0.6f;
            p.Glow(c, (40 + 60 * k) * s, Hex(0xFFE27A, 0.8f * (1 - k)));
            p.Star(c, (26 + 20 * k) * s, (10 + 8 * k) * s, 3 * age, Hex(0xFFFFFF, 1 - k));
            popStyle.alpha = 1 - k * k;
            p.Text("+1", c + Vector2(0, (30 + 80 * OutCubic(k)) * s), popStyle);
        }
    }
}

// The star, picked up like the coins, with a bigger burst.
void DrawStar(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    OverlayPainter::TextStyle popStyle = PopStyle(s);
    const float when = PickupTime(kStarShot);
    const Vector2 w = WorldOfGun(when);
    const float y = ScreenY(w.y, t);
    const Vector2 c = L.At(w.x, y);
    const float age = t - when;
    if (y > -60 && y < kHudBottom) {
        if (age < 0) {
            const float a = UnderHud(y);
            p.Glow(c, 70 * s, Hex(0xFFF2A6, 0.7f * a));
            p.Star(c, 38 * s, 17 * s, 0.4f * std::sin(2 * t), Hex(0xC98A12, a));
            p.Star(c, 33 * s, 14.5f * s, 0.4f * std::sin(2 * t), Hex(0xFFD23F, a));
        } else if (age < 0.8f) {
            const float k = age / 0.8f;
            p.Glow(c, (80 + 120 * k) * s, Hex(0xFFF2A6, 0.9f * (1 - k)));
            for (int r = 0; r < 8; ++r) {
                const float a = static_cast<float>(r) * kPi / 4 + 0.3f;
                // Eight small stars fly out to 150 pixels, fast at first, and shrink to nothing as
                // k reaches 1.
                const Vector2 d = Vector2(std::cos(a), std::sin(a)) * (150 * OutCubic(k) * s);
                p.Star(c + d, 13 * (1 - k) * s, 5 * (1 - k) * s, 4 * age, Hex(0xFFD23F, 1 - k));
            }
            popStyle.alpha = 1 - k * k;
            p.Text("+5", c + Vector2(0, (40 + 90 * OutCubic(k)) * s), popStyle);
        }
    }
}

// The gun, its shot and its kick.
void DrawGunAndShot(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const float unit = kGunUnit * s;
    p.Glow(gunAt, 110 * s, Hex(0x2A2340, 0.12f));
    if (gun.shot >= 0 && gun.sinceShot < 0.3f) {
        const float k = gun.sinceShot / 0.3f;
        // Three streaks trailing below the gun, the outer two 18 pixels higher than the middle
        // one, drawn before the gun so that it covers their upper ends.
        for (int i = -1; i <= 1; ++i)
            p.RoundedBox(gunAt + Vector2(static_cast<float>(i) * 34 * s, (-70 - 60 * k + std::abs(i) * 18) * s),
                         {5 * s, (70 - 30 * k) * s}, 2.5f * s, 0, Hex(0xFFFFFF, 0.7f * (1 - k)));
    }
    const float shotAngle = -0.5f * kPi;  // the muzzle points down at every shot
    // Uses the fixed downward angle because the gun starts spinning the moment it fires; with
    // gun.angle the bullet would swing round with it.
    const Vector2 muzzleAtShot = gunAt + OverlayPainter::Rotate(kMuzzle * unit, shotAngle);
    if (gun.shot >= 0 && gun.sinceShot < 0.35f) {
        const Vector2 dir = OverlayPainter::Rotate({1, 0}, shotAngle);
        // Travel is measured from the gun's present position at 1500 pixels per second. After 0.35
        // s that is 525 below the muzzle, past the bottom of the reference area, so the bullet can
        // stop being drawn unnoticed.
        const Vector2 b = muzzleAtShot + dir * (1500 * gun.sinceShot * s);
        p.RoundedBox(b, {38 * s, 15 * s}, 7.5f * s, shotAngle, Hex(0x8A5314));
        p.RoundedBox(b, {32 * s, 10 * s}, 5 * s, shotAngle, Hex(0xFFC53D), Hex(0xFFE68A));
    }
    DrawGun(p, gunAt, gun.angle, unit, 1);
    // The flash, unlike the bullet, stays on the turning muzzle. It shrinks to nothing in 0.14 s,
    // and the shot number turns its star so that successive flashes differ.
    if (gun.shot >= 0 && gun.sinceShot < 0.14f) {
        const float k = 1 - gun.sinceShot / 0.14f;
        const Vector2 tip = gunAt + OverlayPainter::Rotate(kMuzzle * unit, gun.angle);
        p.Glow(tip, 95 * k * s, Hex(0xFFA930, 0.85f));
        p.Star(tip, 50 * k * s, 20 * k * s, 0.7f * static_cast<float>(gun.shot), Hex(0xFFF3B0));
        p.Disc(tip, 13 * k * s, Hex(0xFFFFFF));
    }
}

// The name, dropping in with a bounce, and its line.
void DrawTitle(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const float titleIn = Clamp01((t - 0.15f) / 0.55f);
    const float titleOut = InCubic((t - kEndCardStart) / 0.35f);
    if (titleIn > 0 && titleOut < 1) {
        // Three motions added up: the drop from 1130, above the top edge, to 800; a slow bob of 5
        // pixels; and a rise of 420 that carries the name out again as the end card arrives.
        const float y = Lerp(1130, 800, OutBack(titleIn)) + 5 * std::sin(2.2f * t) + 420 * titleOut;
        OverlayPainter::TextStyle title = Style(94, s);
        title.top = Hex(0xFFF6A8);
        title.bottom = Hex(0xFFA928);
        title.outlineWidth = 6 * s;
        title.shadowOffset = {0, -8 * s};
        title.shadow = WithAlpha(kInk, 0.6f);
        title.angle = 0.035f * std::sin(1.7f * t);
        p.Text("KESTRIX", L.At(270, y), title);
        OverlayPainter::TextStyle line = Style(25, s);
        line.outlineWidth = 3.5f * s;
        line.alpha = Clamp01((t - 0.55f) / 0.3f);
        line.shadowOffset = {0, -3 * s};
        line.shadow = WithAlpha(kInk, 0.5f);
        p.Text("ONE TAP  \xE2\x80\xA2  ONE GUN  \xE2\x80\xA2  NO TOP", L.At(270, y - 70), line);
    }
}

// Taglines, one after another.
void DrawTaglines(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    struct Tagline {
        float from, to;
        const char* text;
        float size;
    };
    // Each line holds from its start up to, but not including, its end. Neighbours share a bound,
    // so at 3.05 only the second shows. The last ends at 8.3, just before the end card.
    static const Tagline kTaglines[] = {
        {0.6f, 3.05f, "TAP TO SHOOT!", 58},
        {3.05f, 5.6f, "EVERY SHOT\nKICKS YOU UP!", 48},
        {5.6f, 8.3f, "GRAB THE COINS,\nDODGE THE BEAMS!", 42},
    };
    for (const Tagline& line : kTaglines) {
        if (t < line.from || t >= line.to) continue;
        OverlayPainter::TextStyle style = Style(line.size, s);
        style.bottom = Hex(0xC9E6FF);
        style.outlineWidth = 5 * s;
        style.shadowOffset = {0, -6 * s};
        style.shadow = WithAlpha(kInk, 0.55f);
        // Stays 1 until the last 0.18 s, then drops to 0 and both shrinks and fades the line. At
        // 2.96 the first line is at 0.09 / 0.18 = 0.5.
        const float leave = Clamp01((line.to - t) / 0.18f);
        style.scale = OutBack((t - line.from) / 0.35f) * leave;
        style.alpha = leave;
        style.angle = -0.06f + 0.02f * std::sin(3 * t);
        p.Text(line.text, L.At(270, 178), style);
    }
}

// A finger tapping in time with the shots while the first line says so.
void DrawTapHint(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    // Repeats the time window of the first tagline, so the two must be changed together.
    if (t >= 0.6f && t < 3.05f && gun.shot >= 0) {
        const Vector2 c = L.At(455, 300);
        const float k = Clamp01(gun.sinceShot / 0.45f);
        p.Arc(c, (16 + 30 * k) * s, 4 * s, 0, 2 * kPi, Hex(0xFFFFFF, 0.8f * (1 - k)));
        // Smallest, at 11, on the shot and back to 14 within 0.45 s, which reads as a press, while
        // the ring spreads from 16 to 46 and fades.
        p.Disc(c, (14 - 3 * (1 - k)) * s, Hex(0xFFFFFF, 0.9f));
        p.Disc(c, 6 * s, WithAlpha(kInk, 0.35f));
    }
}

// The end card: the icon, the name, the stars and "PLAY FREE".
void DrawEndCard(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const float e = Clamp01((t - kEndCardStart) / 0.45f);
    p.Rect(0, 0, W, H, Hex(0x150B2E, 0.6f * Smooth((t - kEndCardStart) / 0.3f)));
    // The card is 470 high, so at -320 its top is at -85 and it starts wholly below the reference
    // area. Everything on it is placed relative to cy and rides along.
    const float cy = Lerp(-320, 480, OutBack(e));
    const Vector2 card = L.At(270, cy);
    p.RoundedBox(card + Vector2(0, -10 * s), {424 * s, 474 * s}, 38 * s, 0, Hex(0x0E0620, 0.35f));
    p.RoundedBox(card, {420 * s, 470 * s}, 36 * s, 0, Hex(0xE6DEFF), Hex(0xFFFFFF));
    const Vector2 icon = L.At(270, cy + 135);
    p.RoundedBox(icon + Vector2(0, -5 * s), {132 * s, 132 * s}, 32 * s, 0, Hex(0x2A8E97));
    p.RoundedBox(icon, {128 * s, 128 * s}, 30 * s, 0, Hex(0x3DBFC0), Hex(0x9AF2E4));
    p.Rect(icon.x - 64 * s, icon.y - 40 * s, 10 * s, 80 * s, Hex(0xF6A191, 0.9f));
    p.Rect(icon.x + 54 * s, icon.y - 40 * s, 10 * s, 80 * s, Hex(0xF6A191, 0.9f));
    DrawGun(p, icon + Vector2(4 * s, -4 * s), 0.45f + 0.06f * std::sin(3 * t), 52 * s, 1);
    DrawCoin(p, icon + Vector2(40 * s, 38 * s), 12 * s, 2.6f * t, 1);

    OverlayPainter::TextStyle name = Style(50, s);
    name.top = Hex(0x6A47B0);
    name.bottom = kInk;
    p.Text("KESTRIX", L.At(270, cy + 36), name);
    for (int i = 0; i < 5; ++i) {
        const Vector2 c = L.At(270 + 36 * static_cast<float>(i - 2), cy - 14);
        p.Star(c, 18 * s, 8.2f * s, 0, Hex(0xC98A12));
        p.Star(c, 15 * s, 6.6f * s, 0, Hex(0xFFC83D));
    }
    OverlayPainter::TextStyle small = Style(19, s);
    small.bold = false;
    small.top = small.bottom = Hex(0x7A6F99);
    p.Text("Arcade  \xC2\xB7  Free to play  \xC2\xB7  Offline", L.At(270, cy - 50), small);

    // Button, shadow and caption share this factor, so they swell by the same 3.5 percent
    // together.
    const float pulse = 1 + 0.035f * std::sin(7 * t);
    const Vector2 button = L.At(270, cy - 140);
    p.RoundedBox(button + Vector2(0, -7 * s * pulse), Vector2(300, 78) * (s * pulse), 39 * s * pulse, 0, Hex(0x1E9246));
    p.RoundedBox(button, Vector2(300, 78) * (s * pulse), 39 * s * pulse, 0, Hex(0x2FBF57), Hex(0x86EC8A));
    OverlayPainter::TextStyle play = Style(36, s);
    play.outline = Hex(0x1A7F3C);
    play.outlineWidth = 3 * s;
    play.scale = pulse;
    p.Text("PLAY FREE", button + Vector2(0, 2 * s), play);

    OverlayPainter::TextStyle ask = Style(29, s);
    ask.outlineWidth = 4 * s;
    ask.alpha = e;
    // Stands below the card at a fixed height and fades in with e instead of sliding.
    p.Text("How high can you climb?", L.At(270, 168), ask);
}

// The reward: confetti from the top.
void DrawConfetti(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const float a = t - kVideoSeconds;
    static const unsigned kConfetti[] = {0xFFD23F, 0x7B7EE6, 0xF6A191, 0x3DBFC0, 0x86EC8A, 0xFFFFFF};
    for (int i = 0; i < 60; ++i) {
        const float h1 = Hash(i), h2 = Hash(i + 100), h3 = Hash(i + 200);
        const float x = 540 * h1 + 28 * std::sin(2.5f * a + 6 * h2);
        // Pieces start 30 to 210 pixels above the top edge and fall ever faster. With h2 and h3 at
        // 0.5, a piece is at 1080 after 0 s and 1080 - 370 - 90 = 620 after 1 s. The slowest has
        // left the bottom after about 2.6 s.
        const float y = 990 + 180 * h3 - (240 + 260 * h2) * a - 90 * a * a;
        if (y < -30) continue;
        p.RoundedBox(L.At(x, y), Vector2(13, 7) * s, 2 * s, (h3 - 0.5f) * 12 * a + 6 * h1,
                     Hex(kConfetti[static_cast<size_t>(i) % std::size(kConfetti)]));
    }
}

// What every rewarded video shows: progress and the countdown to the reward.
void DrawRewardCountdown(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    const bool ended = t >= kVideoSeconds;
    const float progress = Clamp01(t / kVideoSeconds);
    p.Gradient(0, L.At(0, 830).y, W, H - L.At(0, 830).y, Hex(0x150B2E, 0), Hex(0x150B2E, 0.3f));
    p.Rect(0, H - 6 * s, W, 6 * s, Hex(0x150B2E, 0.35f));
    p.Rect(0, H - 6 * s, W * progress, 6 * s, Hex(0xFFC83D));

    char label[48];
    if (ended)
        std::snprintf(label, sizeof label, "Reward earned!");
    else
        std::snprintf(label, sizeof label, "Reward in %d", static_cast<int>(std::ceil(kVideoSeconds - t - 1e-4f)));
    const float labelSize = 21 * s;
    // Measured at the size the label is drawn with further down; change both together or the pill
    // no longer fits its text.
    const float labelWidth = p.MeasureText(label, labelSize, true).x;
    const float pillLeft = 16 * s, pillHeight = 46 * s;
    // Of the extra 66, the ring and its gap take 45 on the left (25 to the ring's centre, 20 more
    // to the text) and 21 remain as padding on the right.
    const float pillWidth = labelWidth + 66 * s;
    const Vector2 pill = Vector2(L.origin.x + pillLeft + 0.5f * pillWidth, L.At(0, 918).y);
    p.RoundedBox(pill, {pillWidth, pillHeight}, 0.5f * pillHeight, 0,
                 ended ? Hex(0x1F9E4A, 0.95f) : Hex(0x150B2E, 0.55f),
                 ended ? Hex(0x3CCB67, 0.95f) : Hex(0x150B2E, 0.55f));
    const Vector2 ring = Vector2(L.origin.x + pillLeft + 25 * s, pill.y);
    if (ended) {
        p.Disc(ring, 13 * s, Hex(0xFFFFFF));
        const Color tick = Hex(0x1F9E4A);  // a check mark: a short and a long stroke
        p.RoundedBox(ring + Vector2(-3.2f, -1.0f) * s, Vector2(8, 3.6f) * s, 1.8f * s, -2.3f, tick);
        p.RoundedBox(ring + Vector2(2.2f, 0.6f) * s, Vector2(13, 3.6f) * s, 1.8f * s, 0.95f, tick);
    } else {
        p.Arc(ring, 11 * s, 4 * s, 0, 2 * kPi, Hex(0xFFFFFF, 0.25f));
        // Starts at the top and sweeps backwards over the time left: at 2.5 s the progress is 0.25
        // and three quarters of the ring remain.
        p.Arc(ring, 11 * s, 4 * s, 0.5f * kPi, -2 * kPi * (1 - progress), Hex(0xFFC83D));
    }
    OverlayPainter::TextStyle pillText = Style(21, s);
    pillText.anchor = TextAnchor::MiddleLeft;
    p.Text(label, Vector2(ring.x + 20 * s, pill.y), pillText);
}

// The coins picked up, top centre.
void DrawCoinCounter(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    char coins[16];
    std::snprintf(coins, sizeof coins, "%d", DesktopAdvertArt::CoinsCollected(t));
    DrawCoin(p, L.At(388, 918), 14 * s, 0, 1);
    OverlayPainter::TextStyle count = Style(28, s);
    // Anchored at its left, so going from 9 to 10 grows the number away from the coin icon.
    count.anchor = TextAnchor::MiddleLeft;
    count.outlineWidth = 3.5f * s;
    p.Text(coins, L.At(409, 917), count);
}

// The close button, smaller and darker while a finger is down on it.
void DrawCloseButton(const Canvas& canvas, bool pressed) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    // Shrinks only the picture; closeHitRadius in the layout stays the same while the finger is
    // down.
    const float press = pressed ? 0.86f : 1.0f;
    p.Disc(L.closeCenter, L.closeRadius * press, Hex(0x150B2E, pressed ? 0.8f : 0.55f));
    p.Arc(L.closeCenter, L.closeRadius * press, 2.5f * s, 0, 2 * kPi, Hex(0xFFFFFF, 0.85f));
    for (float a : {0.25f * kPi, -0.25f * kPi})
        p.RoundedBox(L.closeCenter, Vector2(20, 4) * (s * press), 2 * s, a, Hex(0xFFFFFF));
}

// The answer to a tap on the advert.
void DrawToast(const Canvas& canvas, float age) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    if (age >= 0 && age < 1.8f) {
        // The product of a 0.15 s fade in and a 0.3 s fade out that begins at 1.5 s; at age 1.65
        // it is 0.5. A negative age means no toast.
        const float alpha = Clamp01(age / 0.15f) * Clamp01((1.8f - age) / 0.3f);
        const char* toast = "You\xE2\x80\x99re already playing Kestrix!";
        const float size = 21 * s;
        const float tw = p.MeasureText(toast, size, true).x;
        const Vector2 c = L.At(270, 96 + 8 * OutCubic(age / 0.25f));
        p.RoundedBox(c, {tw + 48 * s, 54 * s}, 27 * s, 0, Hex(0x150B2E, 0.88f * alpha));
        OverlayPainter::TextStyle ts = Style(21, s);
        ts.alpha = alpha;
        p.Text(toast, c, ts);
    }
}

// From black over the first quarter second.
void DrawFadeIn(const Canvas& canvas) {
    const auto& [p, L, s, t, W, H, gun, gunAt] = canvas;
    if (t < 0.25f) p.Rect(0, 0, W, H, Hex(0x000000, 1 - t / 0.25f));
}

}  // namespace

void DesktopAdvertArt::Draw(SpriteBatch& batch, const Frame& frame, int width, int height) {
    // Has to come before any drawing step, since they all paint through this painter by way of the
    // Canvas reference.
    paint_.Begin(batch);
    const Layout layout = LayoutFor(width, height);
    // Keeps the promise of Canvas that t is never negative.
    const float t = std::max(frame.time, 0.0f);
    const GunPose gun = GunAt(t);
    const Canvas canvas{paint_,
                        layout,
                        layout.scale,
                        t,
                        static_cast<float>(width),
                        static_cast<float>(height),
                        gun,
                        layout.At(gun.position.x, gun.position.y)};
    DrawBackdrop(canvas);
    DrawLightRays(canvas);
    DrawWalls(canvas);
    DrawBeams(canvas);
    DrawCoins(canvas);
    DrawStar(canvas);
    DrawGunAndShot(canvas);
    DrawTitle(canvas);
    DrawTaglines(canvas);
    DrawTapHint(canvas);
    // The end card dims everything painted so far. The countdown, counter and close button come
    // after it so that they stay bright and readable.
    if (t >= kEndCardStart) DrawEndCard(canvas);
    if (t >= kVideoSeconds) DrawConfetti(canvas);
    DrawRewardCountdown(canvas);
    DrawCoinCounter(canvas);
    DrawCloseButton(canvas, frame.closePressed);
    DrawToast(canvas, frame.toastAge);
    // Last, because the black has to cover every other layer, the close button included.
    DrawFadeIn(canvas);
}
