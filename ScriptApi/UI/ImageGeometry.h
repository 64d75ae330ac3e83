#pragma once
// The quads of an image, from plain values: its sprite's rectangles, borders and texture
// coordinates, its own rectangle and how it draws. Image reads these from its sprite and rect
// transform; the functions here know nothing of engine objects, so they run anywhere.
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/UIVertex.h"
#include "ScriptApi/UI/ImageEnums.h"

namespace ZelvoEngine::UI
{
// What the generators read of the displayed sprite. Vectors are (left, bottom, right, top).
struct ImageSpriteData
{
    bool present = false;
    Rect rect;
    Vector4 border;
    Vector4 padding;
    Vector4 outerUV;
    Vector4 innerUV;
};

struct ImageGeometryInput
{
    ImageSpriteData sprite;
    float pixelsPerUnit = 1;
    Rect rect;  // the graphic's pixel-adjusted rectangle
    Vector2 pivot;
    Color32 color;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int32_t fillOrigin = 0;
};

namespace ImageGeometry
{
using VertexList = managed::List<UIVertex>;

// Appends the image's quads (four vertices each) to the list. A result holding a coordinate that
// is not a finite number is dropped whole: such input draws nothing.
void Generate(const ImageGeometryInput& input, VertexList& vertices);
// The borders scaled down, per axis, to fit a rectangle narrower than their sum.
Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
// One quad: (min, min), (min, max), (max, max), (max, min).
void AddQuad(VertexList& vertices, Color32 color, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax);
}  // namespace ImageGeometry
}  // namespace ZelvoEngine::UI
