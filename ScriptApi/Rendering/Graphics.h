#pragma once
// ZelvoEngine.Graphics: immediate drawing: a mesh with the pass Material.SetPass applied last, a
// screen-space texture, and blits of a texture into a render texture (null: the screen).
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/RenderTexture.h"

namespace ZelvoEngine
{
// Read by the engine field by field.
struct InternalDrawTextureArguments
{
    MANAGED_VALUE_TYPE(InternalDrawTextureArguments)
    Rect screenRect;
    managed::Ref<Texture> texture;
    Rect sourceRect;
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    Color32 color;
    managed::Ref<Material> material;
};

class Graphics final : public managed::Object
{
    MANAGED_CLASS(Graphics, managed::Object)
public:
    // Every submesh.
    static void DrawMeshNow(managed::Ref<Mesh> mesh, Matrix4x4 matrix);
    // Submesh -1 draws every submesh.
    static void Internal_DrawMeshNow2(managed::Ref<Mesh> mesh, Matrix4x4 matrix, int32_t submeshIndex);
    static void INTERNAL_CALL_Internal_DrawMeshNow2(managed::Ref<Mesh> mesh, Matrix4x4* matrix, int32_t submeshIndex);
    static void DrawTexture(InternalDrawTextureArguments* arguments);
    static void Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest);
    // Every pass of the material.
    static void Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest, managed::Ref<Material> material);
    static void Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest, managed::Ref<Material> material,
                     int32_t pass);
    // Pass -1 runs every pass; setTarget makes the destination the active target first.
    static void Internal_BlitMaterial(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest,
                                      managed::Ref<Material> material, int32_t pass, bool setTarget);
};
}  // namespace ZelvoEngine
