/*
 * Builds, textures, measures and destroys flat quads through stateless helpers. They share one
 * corner order, lower left and then on through upper left, so vertices, triangles and UVs match by
 * index. BuildQuad sets no UVs; those come separately from RectUvs or WriteRectUvs.
 */
#include "Game/Utility/SpriteQuad.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Platform/Application.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way.
constexpr int32_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
}  // namespace

int32_t SpriteQuad::Truncate(float value)
{
    // Must come first: every comparison with NaN is false, so it would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // 2^31 is exact as a float while INT32_MAX is not, hence >= against the power of two.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

Ref<managed::String> SpriteQuad::MeshName(const char* prefix, int32_t width, int32_t height)
{
    return managed::String::FromUtf8(std::string(prefix) + std::to_string(width) + kSizeSeparator + std::to_string(height));
}

void SpriteQuad::MarkEditorMesh(const Ref<ZelvoEngine::Mesh>& mesh)
{
    if (!ZelvoEngine::Application::get_isPlaying())
        mesh->set_hideFlags(ZelvoEngine::HideFlags::NotSaved);
}

Ref<ZelvoEngine::Mesh> SpriteQuad::BuildQuad(const Ref<ZelvoEngine::MeshFilter>& filter, int32_t w, int32_t h, int32_t px,
                                             int32_t py)
{
    // Half of kUnitsPerPixel, because hx and hy are half sizes: w = 768 gives hx = 10, a quad 20
    // units wide. Positions take the factor -2 to get back to full scale: px = 384 gives cx = -10.
    const float k = 10.0f / 768.0f;
    const float hx = static_cast<float>(w) * k, hy = static_cast<float>(h) * k;
    const float cx = -2.0f * static_cast<float>(px) * k, cy = -2.0f * static_cast<float>(py) * k;
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(4);
    (*vertices)[0] = Vector3(cx - hx, cy - hy, 0);
    (*vertices)[1] = Vector3(cx - hx, cy + hy, 0);
    (*vertices)[2] = Vector3(cx + hx, cy + hy, 0);
    (*vertices)[3] = Vector3(cx + hx, cy - hy, 0);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6);
    for (int32_t i = 0; i < 6; ++i)
        (*triangles)[i] = kQuadTriangles[i];
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_name(MeshName(kQuadPrefix, w, h));
    MarkEditorMesh(mesh);
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    filter->set_sharedMesh(mesh);
    // Normals and bounds derive from the vertices and triangles, so they are computed after both
    // are set. FitCollider relies on these bounds.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

Ref<managed::Array<Vector2>> SpriteQuad::RectUvs(ZelvoEngine::Rect rect, float bx, float by)
{
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(4);
    WriteRectUvs(uvs->Data(), rect, bx, by);
    return uvs;
}

void SpriteQuad::WriteRectUvs(Vector2* out, ZelvoEngine::Rect rect, float bx, float by)
{
    // The inset moves each edge inward. With x 0.25, width 0.5 and bx 0.125, the left edge is
    // 0.375 and the right edge 0.625.
    out[0] = Vector2(rect.x + bx, rect.y + by);
    out[1] = Vector2(rect.x + bx, rect.y + rect.height - by);
    out[2] = Vector2(rect.x + rect.width - bx, rect.y + rect.height - by);
    out[3] = Vector2(rect.x + rect.width - bx, rect.y + by);
}

void SpriteQuad::FitCollider(const Ref<ZelvoEngine::GameObject>& gameObject, const Ref<ZelvoEngine::Mesh>& mesh)
{
    Ref<ZelvoEngine::BoxCollider> box = gameObject->GetComponent<ZelvoEngine::BoxCollider>();
    if (!box)
        return;
    const ZelvoEngine::Bounds bounds = mesh->get_bounds();
    box->set_center(bounds.center);
    // Extents are half sizes, hence the doubling. The z size is kept because a flat mesh has no
    // depth to offer.
    box->set_size(Vector3(2 * bounds.extents.x, 2 * bounds.extents.y, box->get_size().z));
}

void SpriteQuad::DestroySharedMesh(const Ref<ZelvoEngine::MeshFilter>& filter)
{
    // Acts on the shared mesh itself, so any other filter showing the same mesh loses it too.
    if (filter)
        DestroyMesh(filter->get_sharedMesh());
}

void SpriteQuad::DestroyMesh(const Ref<ZelvoEngine::Mesh>& mesh)
{
    if (!mesh)
        return;
    if (ZelvoEngine::Application::get_isPlaying())
        ZelvoEngine::Object::Destroy(mesh.Get());
    else
        ZelvoEngine::Object::DestroyImmediate(mesh.Get());
}
}  // namespace Game
