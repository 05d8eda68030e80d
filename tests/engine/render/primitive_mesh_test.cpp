// The primitive meshes: sizes, unit normals, faces that wind outwards and
// surfaces without holes.
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/primitive_mesh.h"

namespace {

using engine::BuildPrimitive;
using engine::MeshData;

// The divergence theorem: the sum of
// dot(a, cross(b, c)) / 6 over outward-wound triangles is the enclosed volume.
double SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Positions welded to a grid, so duplicated (flat-shaded or seam) vertices meet.
using Key = std::tuple<long, long, long>;
Key Weld(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Shape {
    std::string name;
    size_t vertices;
    size_t triangles;
    double volume;     // enclosed volume (0 for open shapes)
    glm::vec3 extent;  // size of the bounding box
};

constexpr double kPi = 3.14159265358979;

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, SizeCountsAndVolume) {
    const Shape& s = GetParam();
    auto mesh = BuildPrimitive(s.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), s.vertices);
    EXPECT_EQ(mesh->TriangleCount(), s.triangles);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(hi.x - lo.x, s.extent.x, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, s.extent.y, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, s.extent.z, 1e-4f);
    if (mesh->closed) {
        // Low-poly round shapes fall a little short of the true volume.
        EXPECT_GT(SignedVolume(*mesh), s.volume * 0.93);
        EXPECT_LE(SignedVolume(*mesh), s.volume * 1.0001);
    }
}

TEST_P(PrimitiveMeshTest, NormalsAreUnitAndAgreeWithWinding) {
    auto mesh = BuildPrimitive(GetParam().name);
    ASSERT_TRUE(mesh);
    for (auto& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const auto& a = mesh->vertices[mesh->indices[i]];
        const auto& b = mesh->vertices[mesh->indices[i + 1]];
        const auto& c = mesh->vertices[mesh->indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        // The face must look the way its vertices' normals say it does, or
        // it is culled from the front and lit from behind.
        EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(a.normal + b.normal + c.normal)), 0.2f)
            << GetParam().name << " triangle " << i / 3;
    }
}

TEST_P(PrimitiveMeshTest, ClosedShapesHaveNoHoles) {
    auto mesh = BuildPrimitive(GetParam().name);
    ASSERT_TRUE(mesh);
    if (!mesh->closed) GTEST_SKIP() << "open surface";
    // Every directed edge a->b of a watertight, consistently wound surface
    // meets exactly one b->a.
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i < mesh->indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            Key a = Weld(mesh->vertices[mesh->indices[i + k]].position);
            Key b = Weld(mesh->vertices[mesh->indices[i + (k + 1) % 3]].position);
            ++edges[{a, b}];
        }
    for (auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge used twice in one direction";
        auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge in " << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        Shape{"box", 24, 12, 1.0, {1, 1, 1}},
        // 17 rings of 25 (the seam repeats), 24 quads a band minus the pole triangles.
        Shape{"sphere", 17 * 25, 16 * 24 * 2 - 2 * 24, 4.0 / 3.0 * kPi * 0.125, {1, 1, 1}},
        Shape{"capsule", 18 * 25, 17 * 24 * 2 - 2 * 24, 4.0 / 3.0 * kPi * 0.125 + kPi * 0.25, {1, 2, 1}},
        Shape{"cylinder", 2 * 25 + 2 * 26, 2 * 24 + 2 * 24, kPi * 0.25, {1, 1, 1}},
        Shape{"cone", 2 * 25 + 26, 24 + 24, kPi * 0.25 / 3.0, {1, 1, 1}},
        Shape{"wedge", 4 * 3 + 2 * 3, 8, 0.5, {1, 1, 1}},
        Shape{"torus", 13 * 25, 12 * 24 * 2, 2 * kPi * kPi * 0.35 * 0.15 * 0.15, {1, 0.3f, 1}},
        Shape{"plane", 4, 2, 0.0, {1, 0, 1}},
        Shape{"pyramid", 4 + 4 * 3, 6, 1.0 / 3.0, {1, 1, 1}},
        Shape{"octahedron", 24, 8, 1.0 / 6.0, {1, 1, 1}},
        Shape{"dome", 9 * 25 + 26, 8 * 24 * 2 - 24 + 24, 2.0 / 3.0 * kPi * 0.125, {1, 0.5f, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(PrimitiveNames, EveryNameBuildsAndOthersDoNot) {
    for (std::string_view name : engine::PrimitiveNames()) {
        EXPECT_TRUE(engine::IsPrimitive(name));
        EXPECT_TRUE(BuildPrimitive(name)) << name;
    }
    for (const char* bad : {"", "Box", "teapot", "box "}) {
        EXPECT_FALSE(engine::IsPrimitive(bad)) << bad;
        EXPECT_FALSE(BuildPrimitive(bad)) << bad;
    }
}

}  // namespace
