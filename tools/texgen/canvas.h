// Canvas: a float RGBA picture painted with anti-aliased signed-distance
// shapes, and the shapes the game's pictures are made of. Shape space: y up,
// the picture's height spans -1..1, its width keeps the aspect.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace texgen {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Signed distance to a shape (negative inside) at a point of shape space.
using Shape = std::function<float(vec2)>;
// Colour (straight alpha) of a shape at a point, for gradients.
using Paint = std::function<vec4(vec2)>;

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Shape-space units per pixel.
    float Pixel() const { return 2.0f / static_cast<float>(h_); }

    // Paints `shape` with `paint` over what is there; `soften` widens the
    // edge beyond a pixel (shadows, glows).
    void Fill(const Shape& shape, const Paint& paint, float soften = 0.0f);
    void Fill(const Shape& shape, vec4 color, float soften = 0.0f) {
        Fill(shape, [color](vec2) { return color; }, soften);
    }
    // Blends one pixel (x right, y down).
    void Blend(int x, int y, vec4 color);
    bool WritePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<vec4> px_;
};

// --- shapes
float Circle(vec2 p, float r);
float Box(vec2 p, vec2 half, float round = 0.0f);
float Segment(vec2 p, vec2 a, vec2 b, float r);
float Polygon(vec2 p, const std::vector<vec2>& v);
float Heart(vec2 p);
// A five-pointed star, one point up.
std::vector<vec2> StarPoints(float outer, float inner, vec2 centre = vec2(0.0f));
Shape Move(Shape s, vec2 by);
Shape Scale(Shape s, float by);
Shape Union(Shape a, Shape b);
Shape Cut(Shape a, Shape b);        // a without b
Shape Outline(Shape s, float half);  // a band of width 2*half along the edge
Shape Grow(Shape s, float by);
// A vertical gradient from `top` at y=+1 to `bottom` at y=-1.
Paint Vertical(vec4 top, vec4 bottom, float y0 = -1.0f, float y1 = 1.0f);

}  // namespace texgen
