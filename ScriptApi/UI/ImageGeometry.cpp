/*
 * Turns the plain values of an image into quads of four vertices. Generate is the way in: it picks
 * a generator by image type, and the generators work out positions and texture coordinates side by
 * side. Their quads reach the list through AddQuad or, for the filled type, also through
 * AppendCorners, and both report the coordinates to Note. Generate clears the shared s_NonFinite
 * first and reads it at the end, so one call must finish before the next begins.
 */
#include "ScriptApi/UI/ImageGeometry.h"

#include <cmath>

namespace ZelvoEngine::UI::ImageGeometry
{
namespace
{
// At most this many tiles along each axis of a tiled image.
constexpr float kMaxTilesPerAxis = 100;
// pi / 2 as the single-precision constant 0x3FC90FDB.
constexpr float kQuarterTurn = 1.57079637f;

float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The remainder of a negative value is negative or 0 in C++, hence the added 4: -1 gives 3, and 6
// gives 2.
int32_t Mod4(int32_t value) { return ((value % 4) + 4) % 4; }

// 0 while every coordinate written since Generate began is finite: x - x is 0 for a finite x and
// not a number otherwise, and the sum keeps a not-a-number.
// Main thread only, like the rest of the UI.
float s_NonFinite = 0;
// This relies on strict floating-point rules: a build option that lets the compiler take every
// value as finite could fold x - x to 0, and Generate would no longer notice an infinity.
inline void Note(float a, float b, float c, float d) { s_NonFinite += (a - a) + (b - b) + (c - c) + (d - d); }

// Squaring keeps a negative side from cancelling a positive one. A border holding a not-a-number
// compares false and counts as none.
bool HasBorder(const ImageSpriteData& sprite)
{
    const Vector4& b = sprite.border;
    return sprite.present && b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0;
}

Vector4 Scaled(Vector4 v, float factor) { return Vector4(v.x * factor, v.y * factor, v.z * factor, v.w * factor); }

// (x0, y0, x1, y1) of the sprite's opaque part inside the rectangle.
Vector4 DrawingDimensions(const ImageGeometryInput& in, bool preserveAspect)
{
    // Padding becomes a fraction of the sprite's size in whole pixels. A sprite 64 wide with
    // padding 8 on the left and 16 on the right gives a = 0.125 and c = 0.75, so a rectangle from
    // 0 to 100 draws from 12.5 to 75.
    const Vector4 padding = in.sprite.present ? in.sprite.padding : Vector4(0, 0, 0, 0);
    const Vector2 size = in.sprite.present ? Vector2(in.sprite.rect.width, in.sprite.rect.height) : Vector2(0, 0);
    const float w = std::nearbyint(size.x);
    const float h = std::nearbyint(size.y);
    // A sprite under half a pixel on an axis has no padding on it (rather than a division by 0).
    const float a = w == 0 ? 0 : padding.x / w;
    const float b = h == 0 ? 0 : padding.y / h;
    const float c = w == 0 ? 1 : (w - padding.z) / w;
    const float d = h == 0 ? 1 : (h - padding.w) / h;

    Rect r = in.rect;
    // Shrinks one side to the sprite's ratio and shares the freed space out by the pivot: a 200 by
    // 100 sprite in a 100 by 100 rectangle gets height 50, and with pivot.y 0.5 its bottom edge
    // rises by 25.
    if (preserveAspect && size.x * size.x + size.y * size.y > 0)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width / r.height;
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.height;
            r.height = r.width * (1.0f / spriteRatio);
            r.y += (oldHeight - r.height) * in.pivot.y;
        }
        else
        {
            const float oldWidth = r.width;
            r.width = r.height * spriteRatio;
            r.x += (oldWidth - r.width) * in.pivot.x;
        }
    }
    return Vector4(r.x + r.width * a, r.y + r.height * b, r.x + r.width * c, r.y + r.height * d);
}

void GenerateSimple(const ImageGeometryInput& in, VertexList& vertices, bool preserveAspect)
{
    const Vector4 v = DrawingDimensions(in, preserveAspect);
    const Vector4 uv = in.sprite.present ? in.sprite.outerUV : Vector4(0, 0, 0, 0);
    AddQuad(vertices, in.color, Vector2(v.x, v.y), Vector2(v.z, v.w), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
}

void GenerateSliced(const ImageGeometryInput& in, VertexList& vertices)
{
    if (!HasBorder(in.sprite))
    {
        GenerateSimple(in, vertices, false);
        return;
    }
    const Vector4 outer = in.sprite.outerUV;
    const Vector4 inner = in.sprite.innerUV;
    // Padding and borders are in sprite pixels and are brought to the rectangle's units: 20 at 2
    // pixels per unit becomes 10.
    const Vector4 padding = Scaled(in.sprite.padding, 1.0f / in.pixelsPerUnit);
    const Rect r = in.rect;
    const Vector4 border = GetAdjustedBorders(Scaled(in.sprite.border, 1.0f / in.pixelsPerUnit), r);

    // Four cut lines per axis, measured from the rectangle's corner, with the matching texture
    // cuts in us and vs. With width 100, no padding and borders of 10 the lines are 0, 10, 90 and
    // 100.
    const float xs[4] = {padding.x, border.x, r.width - border.z, r.width - padding.z};
    const float ys[4] = {padding.y, border.y, r.height - border.w, r.height - padding.w};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            if (!in.fillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vertices, in.color, Vector2(xs[x] + r.x, ys[y] + r.y), Vector2(xs[x + 1] + r.x, ys[y + 1] + r.y),
                    Vector2(us[x], vs[y]), Vector2(us[x + 1], vs[y + 1]));
        }
}

// Steps tiles across [start, end): calls emit(near, far, farTexture) for each, the last tile
// clipped with its far texture coordinate moved in proportion. The cap allows 100 tiles; rounding
// can leave a sliver after them, which the hundredth tile takes in instead of a 101st.
template <class Emit>
void StepTiles(float start, float end, float tile, float nearUV, float farUV, Emit emit)
{
    // From 0 to 25 with a tile of 10 and texture coordinates 0 to 1, this emits 0-10, 10-20 and
    // 20-25, the last with far coordinate 0.5. The count also ends the loop for a tile size of 0,
    // which would never reach end.
    const int maxTiles = int(kMaxTilesPerAxis);
    int count = 0;
    for (float s = start; s < end && count < maxTiles; s += tile, ++count)
    {
        float t = s + tile;
        float clipped = farUV;
        if (t > end)
        {
            clipped = nearUV + (farUV - nearUV) * (end - s) / (t - s);
            t = end;
        }
        else if (count == maxTiles - 1)
        {
            t = end;
        }
        emit(s, t, clipped);
    }
}

void GenerateTiled(const ImageGeometryInput& in, VertexList& vertices)
{
    const Vector4 outer = in.sprite.outerUV;
    const Vector4 inner = in.sprite.innerUV;
    const Vector4 border = in.sprite.border;
    const Vector2 size(in.sprite.rect.width, in.sprite.rect.height);
    float tileWidth = (size.x - border.x - border.z) / in.pixelsPerUnit;
    float tileHeight = (size.y - border.y - border.w) / in.pixelsPerUnit;

    const Rect r = in.rect;
    const Vector4 b = GetAdjustedBorders(Scaled(border, 1.0f / in.pixelsPerUnit), r);
    const Vector2 uvMin(inner.x, inner.y);
    const Vector2 uvMax(inner.z, inner.w);
    const float xMin = b.x, xMax = r.width - b.z, yMin = b.y, yMax = r.height - b.w;
    // More than 100 tiles on either axis re-cuts both axes into hundredths: a tile of 5 across
    // 1000 becomes 10. Borders that use up the sprite's whole width make tileWidth 0 and lead here
    // too, as long as there is a span to fill.
    if (xMax - xMin > tileWidth * kMaxTilesPerAxis || yMax - yMin > tileHeight * kMaxTilesPerAxis)
    {
        tileWidth = (xMax - xMin) / kMaxTilesPerAxis;
        tileHeight = (yMax - yMin) / kMaxTilesPerAxis;
    }
    const Vector2 at(r.x, r.y);
    const Color32 color = in.color;
    auto quad = [&](Vector2 pMin, Vector2 pMax, Vector2 tMin, Vector2 tMax) {
        AddQuad(vertices, color, Vector2(pMin.x + at.x, pMin.y + at.y), Vector2(pMax.x + at.x, pMax.y + at.y), tMin, tMax);
    };

    if (in.fillCenter)
        StepTiles(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y, float y2, float cy) {
            StepTiles(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x, float x2, float cx) {
                quad(Vector2(x, y), Vector2(x2, y2), uvMin, Vector2(cx, cy));
            });
        });
    if (!HasBorder(in.sprite))
        return;

    // The left and right strips repeat along y, the bottom and top ones along x. They keep the
    // border's thickness and, like the corners after them, are drawn whatever fillCenter says.
    StepTiles(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y, float y2, float cy) {
        quad(Vector2(0, y), Vector2(xMin, y2), Vector2(outer.x, uvMin.y), Vector2(uvMin.x, cy));
        quad(Vector2(xMax, y), Vector2(r.width, y2), Vector2(uvMax.x, uvMin.y), Vector2(outer.z, cy));
    });
    StepTiles(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x, float x2, float cx) {
        quad(Vector2(x, 0), Vector2(x2, yMin), Vector2(uvMin.x, outer.y), Vector2(cx, uvMin.y));
        quad(Vector2(x, yMax), Vector2(x2, r.height), Vector2(uvMin.x, uvMax.y), Vector2(cx, outer.w));
    });
    quad(Vector2(0, 0), Vector2(xMin, yMin), Vector2(outer.x, outer.y), Vector2(uvMin.x, uvMin.y));
    quad(Vector2(xMax, 0), Vector2(r.width, yMin), Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
    quad(Vector2(0, yMax), Vector2(xMin, r.height), Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
    quad(Vector2(xMax, yMax), Vector2(r.width, r.height), Vector2(uvMax.x, uvMax.y), Vector2(outer.z, outer.w));
}

// Moves corners of p so that only one side of a ray from p[corner] stays. The ray's angle is
// measured from the horizontal edge; without invert the part beside that edge stays, with invert
// the part beside the vertical edge. Dividing by the larger of c and s finds where the ray meets
// the far sides: at 30 degrees from corner 0 of a unit square s / c is 0.577, and p[1] and p[2]
// both land on (1, 0.577), leaving a triangle.
void Cut(Vector2 (&p)[4], float c, float s, bool invert, int corner)
{
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    // From an odd corner i1 lies along the horizontal edge, from an even one along the vertical
    // edge, so i1 and i3 swap roles between the two branches.
    if ((corner & 1) == 1)
    {
        if (s > c)
        {
            c /= s;
            s = 1;
            if (invert)
            {
                p[i1].x = Lerp(p[i0].x, p[i2].x, c);
                p[i2].x = p[i1].x;
            }
        }
        else if (c > s)
        {
            s /= c;
            c = 1;
            if (!invert)
            {
                p[i2].y = Lerp(p[i0].y, p[i2].y, s);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            c = s = 1;
        }
        if (!invert)
            p[i3].x = Lerp(p[i0].x, p[i2].x, c);
        else
            p[i1].y = Lerp(p[i0].y, p[i2].y, s);
    }
    else
    {
        if (c > s)
        {
            s /= c;
            c = 1;
            if (!invert)
            {
                p[i1].y = Lerp(p[i0].y, p[i2].y, s);
                p[i2].y = p[i1].y;
            }
        }
        else if (s > c)
        {
            c /= s;
            s = 1;
            if (invert)
            {
                p[i2].x = Lerp(p[i0].x, p[i2].x, c);
                p[i3].x = p[i2].x;
            }
        }
        else
        {
            c = s = 1;
        }
        if (invert)
            p[i3].y = Lerp(p[i0].y, p[i2].y, s);
        else
            p[i1].x = Lerp(p[i0].x, p[i2].x, c);
    }
}

// Cuts the quad by a sweep of the fill around the corner; false when nothing of it shows.
bool RadialCut(Vector2 (&xy)[4], Vector2 (&uv)[4], float fill, bool invert, int corner)
{
    if (fill < 0.001f)
        return false;
    // A turn away from the horizontal edge runs the opposite way at odd corners; the flip keeps
    // the sweep's direction the same at all four.
    if ((corner & 1) == 1)
        invert = !invert;
    // A nearly full part needs no cut. An inverted one goes on: at fill 1 its angle is 0, and Cut
    // leaves the quad whole.
    if (!invert && fill > 0.999f)
        return true;
    float angle = Clamp01(fill);
    // Inverted, the kept part starts at the vertical edge, so the ray stands at what the fill
    // leaves over: 0.25 puts it at 67.5 degrees.
    if (invert)
        angle = 1 - angle;
    angle *= kQuarterTurn;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Cut(xy, c, s, invert, corner);
    Cut(uv, c, s, invert, corner);
    return true;
}

void AppendCorners(VertexList& vertices, Color32 color, const Vector2 (&xy)[4], const Vector2 (&uv)[4])
{
    UIVertex vertex = UIVertex::simpleVert;
    vertex.color = color;
    for (int i = 0; i < 4; ++i)
    {
        Note(xy[i].x, xy[i].y, uv[i].x, uv[i].y);
        vertex.position = Vector3(xy[i].x, xy[i].y, 0);
        vertex.uv0 = uv[i];
        vertices.Add(vertex);
    }
}

void GenerateFilled(const ImageGeometryInput& in, VertexList& vertices)
{
    const float amount = in.fillAmount;
    if (amount < 0.001f)
        return;
    Vector4 v = DrawingDimensions(in, in.preserveAspect);
    Vector4 t = in.sprite.present ? in.sprite.outerUV : Vector4(0, 0, 0, 0);
    if (in.fillMethod == FillMethod::Horizontal || in.fillMethod == FillMethod::Vertical)
    {
        // x, then y: from the near edge, or the far edge for origin 1.
        const bool horizontal = in.fillMethod == FillMethod::Horizontal;
        // The references pick the axis, so position and texture are trimmed alike. With amount 0.3
        // on a span from 0 to 100, origin 1 keeps 70 to 100 and any other origin 0 to 30.
        float& p0 = horizontal ? v.x : v.y;
        float& p1 = horizontal ? v.z : v.w;
        float& t0 = horizontal ? t.x : t.y;
        float& t1 = horizontal ? t.z : t.w;
        if (in.fillOrigin == 1)
        {
            p0 = p1 - (p1 - p0) * amount;
            t0 = t1 - (t1 - t0) * amount;
        }
        else
        {
            p1 = p0 + (p1 - p0) * amount;
            t1 = t0 + (t1 - t0) * amount;
        }
    }

    Vector2 xy[4] = {Vector2(v.x, v.y), Vector2(v.x, v.w), Vector2(v.z, v.w), Vector2(v.z, v.y)};
    Vector2 uv[4] = {Vector2(t.x, t.y), Vector2(t.x, t.w), Vector2(t.z, t.w), Vector2(t.z, t.y)};
    // Resets both arrays to a part of the whole, given as fractions of its width and height. Each
    // part needs this fresh start because RadialCut changes the arrays in place.
    auto subQuad = [&](float f0, float f1, float g0, float g1) {
        xy[0] = Vector2(Lerp(v.x, v.z, f0), Lerp(v.y, v.w, g0));
        xy[1] = Vector2(xy[0].x, Lerp(v.y, v.w, g1));
        xy[2] = Vector2(Lerp(v.x, v.z, f1), xy[1].y);
        xy[3] = Vector2(xy[2].x, xy[0].y);
        uv[0] = Vector2(Lerp(t.x, t.z, f0), Lerp(t.y, t.w, g0));
        uv[1] = Vector2(uv[0].x, Lerp(t.y, t.w, g1));
        uv[2] = Vector2(Lerp(t.x, t.z, f1), uv[1].y);
        uv[3] = Vector2(uv[2].x, uv[0].y);
    };
    const bool clockwise = in.fillClockwise;
    // Stored origins are not checked on assignment: corners wrap around instead of indexing out.
    const int32_t origin = Mod4(in.fillOrigin);
    // A full amount skips the sweeps and appends the whole quad at the end, where the horizontal
    // and vertical fills also arrive through default.
    if (amount < 1)
    {
        switch (in.fillMethod)
        {
        case FillMethod::Radial90:
            if (RadialCut(xy, uv, amount, clockwise, origin))
                AppendCorners(vertices, in.color, xy, uv);
            return;
        case FillMethod::Radial180:
            // The two halves meet at the middle of one edge, and each is swept around that point:
            // origin 0 is the bottom edge, 1 the left, 2 the top, 3 the right. They fill in turn:
            // clockwise at 0.75, side 0 gets 1.5, clamped to 1, and side 1 gets 0.5.
            for (int side = 0; side < 2; ++side)
            {
                const int even = origin > 1 ? 1 : 0;
                if (origin == 0 || origin == 2)
                    side == even ? subQuad(0, 0.5f, 0, 1) : subQuad(0.5f, 1, 0, 1);
                else
                    side == even ? subQuad(0, 1, 0.5f, 1) : subQuad(0, 1, 0, 0.5f);
                const float value = clockwise ? amount * 2 - side : amount * 2 - (1 - side);
                if (RadialCut(xy, uv, Clamp01(value), clockwise, Mod4(side + origin + 3)))
                    AppendCorners(vertices, in.color, xy, uv);
            }
            return;
        case FillMethod::Radial360:
            // Quadrants run from bottom left through top left and top right to bottom right;
            // corner (k + 2) % 4 of each is the centre, and m is its turn in the sweep. Clockwise
            // from origin 0 at 0.6 the values are 2.4, 1.4, 0.4 and -0.6: two full quadrants, one
            // partly filled, one left out.
            for (int k = 0; k < 4; ++k)
            {
                const bool left = k < 2;
                const bool bottom = k == 0 || k == 3;
                subQuad(left ? 0 : 0.5f, left ? 0.5f : 1, bottom ? 0 : 0.5f, bottom ? 0.5f : 1);
                const int m = Mod4(k + origin);
                const float value = clockwise ? amount * 4 - m : amount * 4 - (3 - m);
                if (RadialCut(xy, uv, Clamp01(value), clockwise, (k + 2) % 4))
                    AppendCorners(vertices, in.color, xy, uv);
            }
            return;
        default:
            break;
        }
    }
    AppendCorners(vertices, in.color, xy, uv);
}

}  // namespace

// Flattened so that the list's append is inlined here: called out of line, each vertex is passed
// by value on the stack, which doubled the cost of a tiled image.
[[gnu::flatten]] void AddQuad(VertexList& vertices, Color32 color, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax)
{
    Note(posMin.x, posMin.y, posMax.x, posMax.y);
    Note(uvMin.x, uvMin.y, uvMax.x, uvMax.y);
    // One vertex, changed corner by corner and appended after each change.
    UIVertex vertex = UIVertex::simpleVert;
    vertex.color = color;
    vertex.position = Vector3(posMin.x, posMin.y, 0);
    vertex.uv0 = uvMin;
    vertices.Add(vertex);
    vertex.position.y = posMax.y;
    vertex.uv0.y = uvMax.y;
    vertices.Add(vertex);
    vertex.position.x = posMax.x;
    vertex.uv0.x = uvMax.x;
    vertices.Add(vertex);
    vertex.position.y = posMin.y;
    vertex.uv0.y = uvMin.y;
    vertices.Add(vertex);
}

Vector4 GetAdjustedBorders(Vector4 border, Rect rect)
{
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 and 20, so they just meet. The test
    // against 0 prevents a division by 0 when the rectangle's width is negative.
    const float sumX = border.x + border.z;
    if (sumX > rect.width && sumX != 0)
    {
        const float ratio = rect.width / sumX;
        border.x *= ratio;
        border.z *= ratio;
    }
    const float sumY = border.y + border.w;
    if (sumY > rect.height && sumY != 0)
    {
        const float ratio = rect.height / sumY;
        border.y *= ratio;
        border.w *= ratio;
    }
    return border;
}

void Generate(const ImageGeometryInput& input, VertexList& vertices)
{
    // The list may already hold vertices; only those past this count are taken back if the result
    // is dropped.
    const int32_t first = vertices.get_Count();
    s_NonFinite = 0;
    if (!input.sprite.present)
    {
        // The plain graphic's quad over the whole rectangle.
        const Rect r = input.rect;
        AddQuad(vertices, input.color, Vector2(r.x, r.y), Vector2(r.x + r.width, r.y + r.height), Vector2(0, 0), Vector2(1, 1));
    }
    else
    {
        switch (input.type)
        {
        case ImageType::Simple: GenerateSimple(input, vertices, input.preserveAspect); break;
        case ImageType::Sliced: GenerateSliced(input, vertices); break;
        case ImageType::Tiled: GenerateTiled(input, vertices); break;
        case ImageType::Filled: GenerateFilled(input, vertices); break;
        default: break;
        }
    }
    // A not-a-number is unequal to 0, so a single bad coordinate is enough to get past this
    // return.
    if (s_NonFinite == 0)
        return;
    while (vertices.get_Count() > first)
        vertices.RemoveAt(vertices.get_Count() - 1);
}
}  // namespace ZelvoEngine::UI::ImageGeometry
