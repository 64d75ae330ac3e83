/*
 * Builds, tints and hit-tests the quad of one atlas sprite. BuildQuad records the rectangle that
 * Contains tests, so a hit test has meaning only after a build. The pressed state has no field of
 * its own: SetPressed keeps it in the mesh's hide flags and IsPressed reads it back from there.
 */
#include "Game/Utility/PromoImage.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"

MANAGED_REGISTER(Game::PromoImage, Game::kGameImage, "", "PromoImage")
{
    builder.Sealed();
    MANAGED_FIELD(material);
    MANAGED_FIELD(mesh);
    MANAGED_NATIVE_FIELD(uvRect);
    MANAGED_NATIVE_FIELD(pixelRect);
    MANAGED_FIELD(pivot);
    MANAGED_FIELD(drawnRect);
    MANAGED_METHOD(BuildQuad);
    MANAGED_METHOD(SetPressed);
    MANAGED_METHOD(IsPressed);
    MANAGED_METHOD(DestroyQuad);
}

namespace Game
{
using managed::Array;
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// The winding of the font's glyph quads, so both face the panel's camera alike.
constexpr int32_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
}  // namespace

PromoImage::PromoImage(Ref<ZelvoEngine::Material> atlasMaterial, const SpriteRegion& region)
    : material(std::move(atlasMaterial)), pivot(region.offset)
{
    for (int i = 0; i < 4; ++i)
    {
        uvRect[i] = region.uvRect[i];
        pixelRect[i] = region.pixelRect[i];
    }
}

Ref<ZelvoEngine::Mesh> PromoImage::BuildQuad(float x, float y, float z)
{
    // The pivot is subtracted to find the low corner: a 40 by 20 sprite with pivot (10, 5) built
    // at (100, 50) covers x 90 to 130 and y 45 to 65.
    const float ax = x - pivot.x, ay = y - pivot.y, w = Width(), h = Height();
    drawnRect = ZelvoEngine::Rect(ax, ay, w, h);
    Ref<Array<Vector3>> vertices = Array<Vector3>::New(4);
    (*vertices)[0] = Vector3(ax, ay, z);
    (*vertices)[1] = Vector3(ax + w, ay, z);
    (*vertices)[2] = Vector3(ax + w, ay + h, z);
    (*vertices)[3] = Vector3(ax, ay + h, z);
    // With uvRect {0, 0.25, 0.5, 0.75} the first corner gets (0, 0.75) and the third (0.5, 0.25).
    Ref<Array<Vector2>> uvs = Array<Vector2>::New(4);
    (*uvs)[0] = Vector2(uvRect[0], 1 - uvRect[1]);
    (*uvs)[1] = Vector2(uvRect[2], 1 - uvRect[1]);
    (*uvs)[2] = Vector2(uvRect[2], 1 - uvRect[3]);
    (*uvs)[3] = Vector2(uvRect[0], 1 - uvRect[3]);
    Ref<Array<int32_t>> triangles = Array<int32_t>::New(6);
    for (int32_t i = 0; i < 6; ++i)
        (*triangles)[i] = kQuadTriangles[i];
    mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_triangles(triangles);
    // False keeps the mesh data readable, as SetPressed changes the colours later.
    mesh->UploadMeshData(false);
    // Comes after the vertices, since the four colours must match their count.
    SetPressed(false);
    return mesh;
}

void PromoImage::SetPressed(bool pressed)
{
    if (!mesh)
        return;
    const float level = pressed ? 0.5f : 1.0f;
    Ref<Array<ZelvoEngine::Color>> colours = Array<ZelvoEngine::Color>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*colours)[i] = ZelvoEngine::Color{level, level, level, 1};
    mesh->set_colors(colours);
    // The mark the drawing and the input read.
    mesh->set_hideFlags(pressed ? ZelvoEngine::HideFlags(4) : ZelvoEngine::HideFlags::None);
}

bool PromoImage::IsPressed() const
{
    return mesh && int32_t(mesh->get_hideFlags()) == 4;
}

void PromoImage::DestroyQuad()
{
    if (mesh)
        ZelvoEngine::Object::Destroy(mesh.Get());
    // Cleared so that later SetPressed calls do nothing and IsPressed answers false; the drawn
    // rectangle stays.
    mesh = nullptr;
}

bool PromoImage::Contains(Vector2 point) const
{
    return drawnRect.Contains(point);
}
}  // namespace Game
