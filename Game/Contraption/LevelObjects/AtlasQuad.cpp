/*
 * Builds a four-corner mesh from an atlas rectangle and gives it matching texture coordinates.
 * BuildQuad makes the vertices and hands the mesh to the filter, then SetRect writes the
 * coordinates into that same mesh, so they must run in this order. Start does both only when the
 * filter has no mesh yet, while Rebuild always makes a new one. FitToTexture first recomputes the
 * quad's size from the real texture and then rebuilds.
 */
#include "Game/Contraption/LevelObjects/AtlasQuad.h"

#include <string>

#include "Game/Contraption/LevelObjects/AtlasInset.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::AtlasQuad, Game::kGameImage, "", "AtlasQuad")
{
    MANAGED_FIELD(scaledWidth).Private();
    MANAGED_FIELD(scaledHeight).Private();
    MANAGED_FIELD(quadWidth);
    MANAGED_FIELD(quadHeight);
    MANAGED_FIELD(rectX);
    MANAGED_FIELD(rectY);
    MANAGED_FIELD(rectWidth);
    MANAGED_FIELD(rectHeight);
    MANAGED_FIELD(referenceWidth);
    MANAGED_FIELD(referenceHeight);
    MANAGED_FIELD(uvRect).Private();
    MANAGED_FIELD(mesh).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(FitToTexture);
    MANAGED_METHOD(GetWorldSize);
    MANAGED_METHOD(GetMesh);
    MANAGED_METHOD(SetUVs);
    MANAGED_METHOD(BuildQuad);
    MANAGED_METHOD(SetRect);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kPixelsPerTwentyUnits = 768.0f;
// Two triangles share the diagonal from corner 0 to corner 2 and run clockwise with x to the right
// and y up.
constexpr int32_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
// Listed in the same order as the vertices in BuildQuad: bottom left, top left, top right, bottom
// right. Changing one order without the other would twist the texture.
constexpr float kCornerSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
}  // namespace

void AtlasQuad::Start()
{
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter || filter->get_sharedMesh())
        return;
    BuildQuad(filter);
    SetRect(rectX, rectY, rectWidth, rectHeight);
}

void AtlasQuad::Rebuild()
{
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter)
    {
        ReportSettingProblem(this, "an atlas quad needs a mesh filter");
        return;
    }
    BuildQuad(filter);
    SetRect(rectX, rectY, rectWidth, rectHeight);
}

void AtlasQuad::CheckReferenceSize()
{
    // Both sizes are divisors. In AtlasInsetCoordinate a count of 0 divides by zero, and above
    // 1024 the integer quotient 1024 / count becomes 0.
    referenceWidth = CheckSetting(referenceWidth, 1, kMaxReferenceSize, "referenceWidth", this);
    referenceHeight = CheckSetting(referenceHeight, 1, kMaxReferenceSize, "referenceHeight", this);
}

void AtlasQuad::FitToTexture()
{
    Ref<ZelvoEngine::Renderer> renderer = get_renderer();
    Ref<ZelvoEngine::Material> material =
        renderer ? managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()) : nullptr;
    Ref<ZelvoEngine::Texture> texture = material ? material->get_mainTexture() : nullptr;
    if (!texture)
    {
        ReportSettingProblem(this, "an atlas quad fits to its material's main texture, and has none");
        return;
    }
    CheckReferenceSize();
    // Scales from reference pixels to real ones: 64 pixels of a 1024 reference become 128 on a
    // 2048 texture. Multiplying before the integer division keeps the precision; what remains is
    // cut off.
    scaledWidth = rectWidth * texture->get_width() / referenceWidth;
    scaledHeight = rectHeight * texture->get_height() / referenceHeight;
    quadWidth = scaledWidth;
    quadHeight = scaledHeight;
    Rebuild();
}

Vector2 AtlasQuad::GetWorldSize()
{
    const Vector3 scale = get_transform()->get_localScale();
    // 192 pixels at scale 2 give 10 world units. Only the object's local scale counts, not that of
    // its parents.
    return Vector2(scale.x * static_cast<float>(quadWidth) / kPixelsPerTwentyUnits * 20.0f,
                   scale.y * static_cast<float>(quadHeight) / kPixelsPerTwentyUnits * 20.0f);
}

void AtlasQuad::SetUVs(Ref<managed::Array<Vector2>> coordinates)
{
    // uvRect is left as SetRect last computed it.
    if (mesh)
        mesh->set_uv(coordinates);
}

void AtlasQuad::BuildQuad(Ref<ZelvoEngine::MeshFilter> filter)
{
    if (!filter)
        return;
    const int32_t w = quadWidth, h = quadHeight;
    Ref<ZelvoEngine::Mesh> built = managed::New<ZelvoEngine::Mesh>();
    built->set_name(managed::String::FromUtf8("AtlasQuad " + std::to_string(w) + " x " + std::to_string(h)));
    // Doubling the position avoids halving an odd reference width. With a reference of 1024, rectX
    // 512 gives x0 = 0, and a quad 384 pixels wide then ends at x1 = 10. The place comes from the
    // rectangle, but the size from quadWidth and quadHeight.
    const float x0 = static_cast<float>(2 * rectX - referenceWidth) * 10.0f / kPixelsPerTwentyUnits;
    const float y0 = static_cast<float>(2 * rectY - referenceHeight) * 10.0f / kPixelsPerTwentyUnits;
    const float x1 = x0 + static_cast<float>(2 * w) * 10.0f / kPixelsPerTwentyUnits;
    const float y1 = y0 + static_cast<float>(2 * h) * 10.0f / kPixelsPerTwentyUnits;
    Ref<managed::Array<Vector3>> corners = managed::Array<Vector3>::New(4);
    corners->Data()[0] = Vector3(x0, y0, 0);
    corners->Data()[1] = Vector3(x0, y1, 0);
    corners->Data()[2] = Vector3(x1, y1, 0);
    corners->Data()[3] = Vector3(x1, y0, 0);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6);
    std::copy(std::begin(kQuadTriangles), std::end(kQuadTriangles), triangles->Data());
    built->set_vertices(corners);
    built->set_triangles(triangles);
    filter->set_sharedMesh(built);
    // The field and the filter share this mesh, so later coordinate changes show at once.
    mesh = built;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void AtlasQuad::SetRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    rectX = x;
    rectY = y;
    rectWidth = width;
    rectHeight = height;
    // Has to precede the coordinates, which divide by the reference size.
    CheckReferenceSize();
    Ref<managed::Array<Vector2>> coordinates = managed::Array<Vector2>::New(4);
    // Only texture coordinates change here; the vertices keep their place until the next
    // BuildQuad. For x 0 and width 512 of 1024, the left edge is 0.5 / 1024 and the right edge
    // 511.5 / 1024.
    for (int32_t i = 0; i < 4; ++i)
        coordinates->Data()[i] = Vector2(AtlasInsetCoordinate(x, width, referenceWidth, kCornerSigns[i][0]),
                                         AtlasInsetCoordinate(y, height, referenceHeight, kCornerSigns[i][1]));
    // Corners 0 and 2 are opposite, so they give the rectangle's origin and extent.
    const Vector2 first = coordinates->Data()[0], third = coordinates->Data()[2];
    uvRect = ZelvoEngine::Rect(first.x, first.y, third.x - first.x, third.y - first.y);
    if (mesh)
        mesh->set_uv(coordinates);
}
}  // namespace Game
