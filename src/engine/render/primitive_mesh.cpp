#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Round shapes: enough segments for smooth shading to read as round, few
// enough to stay low-poly (and cheap on phones).
constexpr int kSlices = 24;
constexpr int kStacks = 16;

class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}

    uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
        m_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint32_t>(m_.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // A flat triangle with its own three vertices.
    void FlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        uint32_t i = Vertex(a, n);
        Vertex(b, n);
        Vertex(c, n);
        Triangle(i, i + 1, i + 2);
    }
    // A flat planar quad a-b-c-d (winding as for a triangle).
    void FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        uint32_t i = Vertex(a, n);
        Vertex(b, n);
        Vertex(c, n);
        Vertex(d, n);
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
    }

    // One point of a profile revolved around the y axis: radius, height and
    // the outward normal in the (radius, height) plane.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    // Revolves a profile (listed so that the outside lies to the right when
    // walking along it, e.g. top to bottom on the outer side) into a smooth
    // surface. Rings of radius 0 make no degenerate triangles.
    void Lathe(const std::vector<ProfilePoint>& profile, int slices) {
        uint32_t base = static_cast<uint32_t>(m_.vertices.size());
        for (const ProfilePoint& p : profile) {
            for (int j = 0; j <= slices; ++j) {
                float t = 2.0f * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
                float c = std::cos(t), s = std::sin(t);
                Vertex({p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s});
            }
        }
        uint32_t row = static_cast<uint32_t>(slices + 1);
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            for (int j = 0; j < slices; ++j) {
                uint32_t a = base + static_cast<uint32_t>(i) * row + j;
                uint32_t d = a + 1, b = a + row, c = b + 1;
                if (profile[i].r > 0.0f) Triangle(a, d, c);
                if (profile[i + 1].r > 0.0f) Triangle(a, c, b);
            }
        }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float r, float facing, int slices) {
        glm::vec3 n(0.0f, facing, 0.0f);
        uint32_t centre = Vertex({0.0f, y, 0.0f}, n);
        for (int j = 0; j <= slices; ++j) {
            float t = 2.0f * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
            Vertex({r * std::cos(t), y, r * std::sin(t)}, n);
        }
        for (int j = 0; j < slices; ++j) {
            uint32_t p = centre + 1 + j;
            if (facing > 0.0f)
                Triangle(centre, p + 1, p);
            else
                Triangle(centre, p, p + 1);
        }
    }

private:
    MeshData& m_;
};

void Box(Builder& b) {
    const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                           glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
    for (glm::vec3 n : normals) {
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);  // cross(u, v) == n
        glm::vec3 c = n * 0.5f;
        u *= 0.5f;
        v *= 0.5f;
        b.FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v);
    }
}

// Latitude rings from the top pole to the bottom pole of a sphere of radius
// r, split at the equator into two caps `gap` apart (a capsule's cylinder).
std::vector<Builder::ProfilePoint> Capsuled(float r, float gap, int stacks) {
    std::vector<Builder::ProfilePoint> profile;
    int half = stacks / 2;
    for (int i = 0; i <= stacks; ++i) {
        float phi = kPi * 0.5f - kPi * static_cast<float>(i) / static_cast<float>(stacks);
        float nr = std::cos(phi), ny = std::sin(phi);
        if (i == 0 || i == stacks) nr = 0.0f;
        float centreY = (i <= half ? 0.5f : -0.5f) * gap;
        profile.push_back({r * nr, centreY + r * ny, nr, ny});
        if (i == half && gap > 0.0f) profile.push_back({r * nr, -0.5f * gap + r * ny, nr, ny});
    }
    return profile;
}

void Cylinder(Builder& b) {
    b.Lathe({{0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}}, kSlices);
    b.Disc(0.5f, 0.5f, 1.0f, kSlices);
    b.Disc(-0.5f, 0.5f, -1.0f, kSlices);
}

void Cone(Builder& b) {
    // Side from the apex down to the rim: the outward normal is (1, 0.5)
    // for a slope of 1 high per 0.5 out.
    glm::vec3 n = glm::normalize(glm::vec3(1.0f, 0.5f, 0.0f));
    b.Lathe({{0.0f, 0.5f, n.x, n.y}, {0.5f, -0.5f, n.x, n.y}}, kSlices);
    b.Disc(-0.5f, 0.5f, -1.0f, kSlices);
}

void Torus(Builder& b) {
    const float major = 0.35f, minor = 0.15f;
    const int around = 12;
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= around; ++i) {
        // Top, then down the outer side, under, and up the inner side.
        float phi = kPi * 0.5f - 2.0f * kPi * static_cast<float>(i) / static_cast<float>(around);
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({major + minor * c, minor * s, c, s});
    }
    b.Lathe(profile, kSlices);
}

void Wedge(Builder& b) {
    // A ramp rising towards +z: full height at the back (z = +0.5), an edge at
    // the front (z = -0.5) on the ground.
    const glm::vec3 fl(-0.5f, -0.5f, -0.5f), fr(0.5f, -0.5f, -0.5f);
    const glm::vec3 bl(-0.5f, -0.5f, 0.5f), br(0.5f, -0.5f, 0.5f);
    const glm::vec3 tl(-0.5f, 0.5f, 0.5f), tr(0.5f, 0.5f, 0.5f);
    b.FlatQuad(fl, fr, br, bl);  // bottom
    b.FlatQuad(bl, br, tr, tl);  // back
    b.FlatQuad(fl, tl, tr, fr);  // slope
    b.FlatTriangle(fl, bl, tl);  // left
    b.FlatTriangle(fr, tr, br);  // right
}

void Pyramid(Builder& b) {
    const glm::vec3 apex(0.0f, 0.5f, 0.0f);
    const std::array<glm::vec3, 4> base{glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
                                        glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f)};
    b.FlatQuad(base[0], base[1], base[2], base[3]);
    for (int i = 0; i < 4; ++i) b.FlatTriangle(base[(i + 1) % 4], base[i], apex);
}

void Octahedron(Builder& b) {
    const glm::vec3 top(0.0f, 0.5f, 0.0f), bottom(0.0f, -0.5f, 0.0f);
    const std::array<glm::vec3, 4> ring{glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, 0.5f), glm::vec3(-0.5f, 0, 0),
                                        glm::vec3(0, 0, -0.5f)};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 a = ring[i], c = ring[(i + 1) % 4];
        b.FlatTriangle(a, top, c);
        b.FlatTriangle(a, c, bottom);
    }
}

void Dome(Builder& b) {
    std::vector<Builder::ProfilePoint> profile;
    const int rings = kStacks / 2;
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * 0.5f - kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        float nr = i == 0 ? 0.0f : std::cos(phi), ny = std::sin(phi);
        profile.push_back({0.5f * nr, 0.5f * ny, nr, ny});
    }
    b.Lathe(profile, kSlices);
    b.Disc(0.0f, 0.5f, -1.0f, kSlices);
}

void Plane(Builder& b) {
    b.FlatQuad({-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f});
}

constexpr std::array<std::string_view, 11> kNames{"box",   "sphere", "capsule", "cylinder",   "cone", "wedge",
                                                  "torus", "plane",  "pyramid", "octahedron", "dome"};

}  // namespace

std::span<const std::string_view> PrimitiveNames() { return kNames; }

bool IsPrimitive(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

std::optional<MeshData> BuildPrimitive(std::string_view name) {
    MeshData mesh;
    Builder b(mesh);
    if (name == "box") Box(b);
    else if (name == "sphere") b.Lathe(Capsuled(0.5f, 0.0f, kStacks), kSlices);
    else if (name == "capsule") b.Lathe(Capsuled(0.5f, 1.0f, kStacks), kSlices);
    else if (name == "cylinder") Cylinder(b);
    else if (name == "cone") Cone(b);
    else if (name == "wedge") Wedge(b);
    else if (name == "torus") Torus(b);
    else if (name == "pyramid") Pyramid(b);
    else if (name == "octahedron") Octahedron(b);
    else if (name == "dome") Dome(b);
    else if (name == "plane") {
        Plane(b);
        mesh.closed = false;
    } else {
        return std::nullopt;
    }
    return mesh;
}

}  // namespace engine
