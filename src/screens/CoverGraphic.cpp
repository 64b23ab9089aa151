/*
 * Draws one tinted quad over the element's whole rectangle with its own texture and material, then
 * hands the batch back with the sprite material.
 */
#include "screens/CoverGraphic.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

void CoverGraphic::Draw(const kx::UiDrawContext& ctx) {
    const kx::Color c = DrawColor(ctx);
    // A fully transparent cover returns before touching the batch's material.
    if (c.a <= 0) return;
    const kx::Rect& r = ctx.rect;
    const kx::Vector2 local[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    kx::Vector3 corners[4];
    for (int i = 0; i < 4; ++i) {
        // The w of 1 lets the matrix's translation apply to the corner.
        const kx::Vector4 p = ctx.toScreen * kx::Vector4(local[i], 0, 1);
        corners[i] = {p.x, p.y, 0};
    }
    ctx.batch->SetMaterial(material.get());
    ctx.batch->DrawQuad(texture.get(), corners, {0, 0, 1, 1}, c);
    ctx.batch->SetMaterial(nullptr);  // the rest of the canvas draws with the sprite material
}
