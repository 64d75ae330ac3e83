/*
 * Builds a quad mesh and maps a block of sheet cells onto it. RefreshFromTexture derives the pixel
 * size from the texture, then the quad size, and rebuilds mesh, UVs and, if asked, the collider;
 * Start and RefreshInEditor build only when the filter has no mesh yet. BuildMesh has to come
 * before SetUvRect, which does nothing while mesh is null. The cell fields are both the input of
 * the pixel size and the record of the last UV rectangle.
 */
#include "Game/Utility/TexturedQuad.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Utility/SpriteQuad.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::TexturedQuad, Game::kGameImage, "", "TexturedQuad")
{
    MANAGED_FIELD(pixelWidth);
    MANAGED_FIELD(pixelHeight);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(quadWidth);
    MANAGED_FIELD(quadHeight);
    MANAGED_FIELD(cellX);
    MANAGED_FIELD(cellY);
    MANAGED_FIELD(cellsWide);
    MANAGED_FIELD(cellsHigh);
    MANAGED_FIELD(gridDivisions);
    MANAGED_FIELD(border);
    MANAGED_FIELD(fitCollider);
    MANAGED_FIELD(cachedUv).Private();
    MANAGED_FIELD(mesh).Private();
    MANAGED_FIELD(meshFilter).Private();
    MANAGED_METHOD(RefreshFromTexture);
    MANAGED_METHOD(SetUvRect);
    MANAGED_METHOD(SetUvs);
    MANAGED_METHOD(WorldSize);
    MANAGED_METHOD(GetMesh);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(RefreshInEditor);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;

namespace
{
// Script code never divides integers by zero natively.
int32_t Divide(int32_t value, int32_t divisor)
{
    if (divisor == 0)
        managed::Throw<managed::DivideByZeroException>("Attempted to divide by zero.");
    // Dividing in 64 bits keeps the smallest int32_t divided by -1 from overflowing in the
    // division itself.
    return static_cast<int32_t>(static_cast<int64_t>(value) / divisor);
}
}  // namespace

void TexturedQuad::ComputePixelSize(int32_t textureWidth, int32_t textureHeight)
{
    // Multiplying before dividing loses less to truncation: 100 texels, 5 cells and 16 divisions
    // give 500 / 16 = 31, while 100 / 16 * 5 would give 30. A 1024-texel side with 4 cells gives
    // 256.
    pixelWidth = Divide(textureWidth * cellsWide, gridDivisions);
    pixelHeight = Divide(textureHeight * cellsHigh, gridDivisions);
}

void TexturedQuad::RefreshFromTexture()
{
    RendererMaterials& materials = RendererMaterials::Get();
    Ref<ZelvoEngine::Object> material = materials.GetSharedMaterial(get_renderer());
    if (!material)
        managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object");
    int32_t width = 0, height = 0;
    materials.GetTextureSize(materials.GetMainTexture(material), width, height);
    ComputePixelSize(width, height);
    // The border comes off both sides before scaling, and the fraction is cut off: 256 pixels with
    // a border of 8 at scale 0.5 give 120.
    quadWidth = static_cast<int32_t>(scale * static_cast<float>(pixelWidth - 2 * border));
    quadHeight = static_cast<int32_t>(scale * static_cast<float>(pixelHeight - 2 * border));
    Rebuild();
}

void TexturedQuad::BuildMesh()
{
    if (!meshFilter)
        meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
    mesh = SpriteQuad::BuildQuad(meshFilter, quadWidth, quadHeight, 0, 0);
}

void TexturedQuad::Rebuild()
{
    BuildMesh();
    SetUvRect(cellX, cellY, cellsWide, cellsHigh);
    // Done after BuildMesh so that the collider is fitted to the new mesh, not the previous one.
    if (fitCollider)
        SpriteQuad::FitCollider(get_gameObject(), mesh);
}

void TexturedQuad::SetUvRect(int32_t cellX_, int32_t cellY_, int32_t cellsWide_, int32_t cellsHigh_)
{
    // Returns before the cell fields are stored, so a call made without a mesh leaves no trace for
    // a later build.
    if (!mesh)
        return;
    cellX = cellX_;
    cellY = cellY_;
    cellsWide = cellsWide_;
    cellsHigh = cellsHigh_;
    // Called only for its exception: the float division below would turn a zero gridDivisions into
    // infinity instead of throwing. The cell fields already hold the new values by then.
    Divide(1, gridDivisions);
    const float d = 1.0f / static_cast<float>(gridDivisions);
    const float g = static_cast<float>(border) / 1024.0f;
    const float ua = static_cast<float>(cellX) * d + 1.0f / 2048.0f + g;
    const float va = static_cast<float>(cellY) * d + 1.0f / 2048.0f + g;
    // The start already contains one inset, so two are taken off here to end one inset short of
    // the far edge. With cellX 4, cellsWide 2, 16 divisions and no border, the cells span 0.25 to
    // 0.375 and the UVs run from 0.25 + 1/2048 to 0.375 - 1/2048.
    const float ub = static_cast<float>(cellsWide) * d + ua - 1.0f / 1024.0f - 2 * g;
    const float vb = static_cast<float>(cellsHigh) * d + va - 1.0f / 1024.0f - 2 * g;
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(4);
    (*uvs)[0] = Vector2(ua, va);
    (*uvs)[1] = Vector2(ua, vb);
    (*uvs)[2] = Vector2(ub, vb);
    (*uvs)[3] = Vector2(ub, va);
    mesh->set_uv(uvs);
    cachedUv = ZelvoEngine::Rect(ua, va, ub - ua, vb - va);
}

// Writes straight to the filter's shared mesh; the cell fields and cachedUv keep describing the
// last SetUvRect.
void TexturedQuad::SetUvs(Ref<managed::Array<Vector2>> uvs) { GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh()->set_uv(uvs); }

Vector2 TexturedQuad::WorldSize()
{
    const ZelvoEngine::Vector3 localScale = get_transform()->get_localScale();
    // A quad size of 768 corresponds to 20 units, so 384 at a local scale of 1 gives 10. Scales of
    // parent objects are not counted.
    return Vector2(localScale.x * static_cast<float>(quadWidth) / 768.0f * 20.0f,
                   localScale.y * static_cast<float>(quadHeight) / 768.0f * 20.0f);
}

void TexturedQuad::Start()
{
    meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!meshFilter->get_sharedMesh())
    {
        BuildMesh();
        SetUvRect(cellX, cellY, cellsWide, cellsHigh);
    }
}

void TexturedQuad::OnDestroy() { SpriteQuad::DestroySharedMesh(GetComponent<ZelvoEngine::MeshFilter>()); }

void TexturedQuad::RefreshInEditor()
{
    if (ZelvoEngine::Application::get_isPlaying())
        return;
    meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
    RendererMaterials& materials = RendererMaterials::Get();
    // Each missing piece passes null on to the next lookup, so an object that is not set up yet is
    // left alone without an exception.
    Ref<ZelvoEngine::Object> material = meshFilter ? materials.GetSharedMaterial(get_renderer()) : nullptr;
    Ref<ZelvoEngine::Object> texture = material ? materials.GetMainTexture(material) : nullptr;
    if (!texture)
        return;
    int32_t width = 0, height = 0;
    materials.GetTextureSize(texture, width, height);
    ComputePixelSize(width, height);
    // Only a zero size is filled in, so a size that was already set survives the refresh.
    if (quadWidth == 0)
        quadWidth = static_cast<int32_t>(scale * static_cast<float>(pixelWidth));
    if (quadHeight == 0)
        quadHeight = static_cast<int32_t>(scale * static_cast<float>(pixelHeight));
    if (!meshFilter->get_sharedMesh())
    {
        BuildMesh();
        SetUvRect(cellX, cellY, cellsWide, cellsHigh);
    }
}
}  // namespace Game
