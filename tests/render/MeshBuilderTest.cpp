// Procedural meshes: closed shapes must enclose their volume with every face turned outward
// (a winding or normal mistake shows up as a wrong signed volume or an inward normal).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace {

using kx::Vector2;
using kx::Vector3;

// Signed volume for triangles counter-clockwise from outside in the left-handed world.
float SignedVolume(const kx::Mesh& m) {
    // Each triangle and the origin span a tetrahedron with a signed volume of a sixth of the
    // triple product. Over a closed surface the parts outside the shape cancel, so the shape need
    // not contain the origin. A triangle wound the wrong way flips the sign of its share.
    double v = 0;
    // Adding to i instead of subtracting from the unsigned size keeps an empty mesh from wrapping
    // around, and a trailing partial triple is skipped.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(c, b)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle's face normal agrees with its vertices' normals.
int InwardTriangles(const kx::Mesh& m) {
    // Counts corners rather than triangles, so one flipped face with matching vertex normals adds
    // three.
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
        const Vector3 face = glm::cross(c - a, b - a);
        // The length is twice the triangle's area. A collapsed triangle has no usable direction,
        // so it is not judged.
        if (glm::length(face) < 1e-9f) continue;
        for (size_t k = 0; k < 3; ++k)
            if (glm::dot(face, m.normals[m.indices[i + k]]) <= 0) ++bad;
    }
    return bad;
}

// Shoelace formula: j trails i and starts at the last point, which brings in the closing edge. The
// absolute value makes either winding acceptable, and an empty outline gives 0.
float PolygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::abs(a) * 0.5f;
}

// The three checks cover different mistakes: Validate looks at the mesh data, the volume at
// winding and gaps, and InwardTriangles at normals that disagree with the winding, which the
// volume cannot see.
TEST(MeshBuilderTest, ClosedShapesEncloseTheirVolumeFacingOutward) {
    const std::vector<Vector2> star = kx::MeshBuilder::StarOutline(1.0f, 0.4f);
    // Area 5: a 3 by 1 bar plus a 1 by 2 upright. The inward corner is at (1, 1).
    const std::vector<Vector2> gunLike = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave L
    struct Case {
        const char* name;
        std::shared_ptr<kx::Mesh> mesh;
        float volume;
        float tolerance;
    };
    const float pi = 3.14159265f;
    // The tolerance is a fraction of the volume: 0.03 lets the sphere miss its 4.19 by about 0.13.
    // The mirrored unit box scales to |-1 * 2 * 1| = 2, and neither its rotation nor its offset
    // may change that.
    const Case cases[] = {
        {"box", kx::MeshBuilder::Box({1, 2, 3}), 6.0f, 1e-4f},
        // A 64-gon's area is 0.1% under the circle's.
        {"cylinder", kx::MeshBuilder::Cylinder(0.5f, 2.0f, 64), pi * 0.25f * 2.0f, 0.01f},
        {"sphere", kx::MeshBuilder::Sphere(1.0f, 32, 64), 4.0f / 3.0f * pi, 0.03f},
        {"star", kx::MeshBuilder().AddExtrudedOutline(star, 0.5f).Build(), PolygonArea(star) * 0.5f, 1e-4f},
        {"concave", kx::MeshBuilder().AddExtrudedOutline(gunLike, 2.0f).Build(), 5.0f * 2.0f, 1e-4f},
        // Rotated, scaled and mirrored parts keep facing outward.
        {"mirrored",
         kx::MeshBuilder().AddBox({1, 1, 1}, kx::MeshBuilder::TRS({2, 0, 0}, {10, 20, 30}, {-1, 2, 1})).Build(), 2.0f,
         1e-4f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->Validate(), "") << c.name;
        EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * c.tolerance) << c.name;
        EXPECT_EQ(InwardTriangles(*c.mesh), 0) << c.name;
    }
}

TEST(MeshBuilderTest, CombinedPartsKeepTheirColoursAndPlacement) {
    kx::MeshBuilder b;
    b.AddBox({1, 1, 1}, kx::MeshBuilder::TRS({-2, 0, 0}), {1, 0, 0, 1});
    b.AddQuad({1, 1}, kx::MeshBuilder::TRS({2, 0, 0}), {0, 0, 1, 1});
    auto m = b.Build("parts");
    // A box needs four vertices for each of its six faces, since corners shared between faces
    // could not carry separate flat normals.
    EXPECT_EQ(m->vertexCount(), 24 + 4);
    EXPECT_EQ(m->triangleCount(), 12 + 2);
    // Parts are appended in call order, so the first colour belongs to the box and the last to the
    // quad.
    EXPECT_EQ(m->colors.front(), kx::Color(1, 0, 0, 1));
    EXPECT_EQ(m->colors.back(), kx::Color(0, 0, 1, 1));
    // The box at x = -2 sets the minimum at -2.5 and the quad at x = 2 the maximum at 2.5. The
    // flat quad adds no depth, so z comes from the box alone.
    EXPECT_EQ(m->bounds().min, Vector3(-2.5f, -0.5f, -0.5f));
    EXPECT_EQ(m->bounds().max, Vector3(2.5f, 0.5f, 0.5f));
    // The quad faces the camera side (-z).
    EXPECT_EQ(m->normals.back(), Vector3(0, 0, -1));

    kx::MeshBuilder again;
    again.AddMesh(*m, kx::MeshBuilder::TRS({0, 1, 0}), {0.5f, 0.5f, 0.5f, 1});
    auto copy = again.Build();
    // The tint multiplies the colours already in the mesh: red (1, 0, 0) times 0.5 gives (0.5, 0,
    // 0).
    EXPECT_EQ(copy->colors.front(), kx::Color(0.5f, 0, 0, 1));
    EXPECT_EQ(copy->bounds().max, Vector3(2.5f, 1.5f, 0.5f));
}

TEST(MeshBuilderTest, TriangulationCoversTheOutlineOrRefusesABadOne) {
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}};  // an M, clockwise
    const std::vector<std::uint32_t> tris = kx::MeshBuilder::Triangulate(clockwise);
    // Five points make 5 - 2 = 3 triangles, hence nine indices. The loop below reads them in
    // threes, so a wrong count stops the test here.
    ASSERT_EQ(tris.size(), 9u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector2 a = clockwise[tris[i]], b = clockwise[tris[i + 1]], c = clockwise[tris[i + 2]];
        // Twice the signed area, positive for counter-clockwise. The input runs clockwise, so the
        // triangulation has to turn the order around.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0) << "triangles come out counter-clockwise";
        area += twice * 0.5f;
    }
    // The 2 by 2 square less the notch of area 1 leaves 3; a missing triangle would make the sum
    // fall short.
    EXPECT_NEAR(area, PolygonArea(clockwise), 1e-5f);

    EXPECT_TRUE(kx::MeshBuilder::Triangulate(std::vector<Vector2>{{0, 0}, {1, 0}}).empty());
    // The edges from (0, 0) to (2, 2) and from (2, 0) to (0, 2) cross at (1, 1), so the outline
    // has no single inside.
    const std::vector<Vector2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    bool ok = true;
    kx::MeshBuilder b;
    // The flag starts true, so the false must come from the call. The builder must also stay
    // empty, with no half-built caps left behind.
    b.AddExtrudedOutline(bowtie, 1.0f, kx::Matrix4(1), kx::Color(1), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(b.mesh().vertexCount(), 0);
}

TEST(MeshBuilderTest, ValidateNamesTheFault) {
    kx::Mesh m("broken");
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three positions allow indices 0 to 2, so 3 is the first one out of range.
    m.indices = {0, 1, 3};
    EXPECT_NE(m.Validate().find("index 3"), std::string::npos) << m.Validate();
    m.indices = {0, 1};
    EXPECT_NE(m.Validate().find("whole number of triangles"), std::string::npos);
    m.indices = {0, 1, 2};
    // The mesh was filled by hand without normals, so they have to be computed before they can be
    // read.
    m.RecalculateNormals();
    EXPECT_EQ(m.normals[0], Vector3(0, 0, -1));  // counter-clockwise seen from -z faces -z
}

}  // namespace
