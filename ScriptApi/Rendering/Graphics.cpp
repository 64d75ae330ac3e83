/*
 * Sends immediate draws and blits to the engine. The convenient overloads fill in defaults and
 * funnel into one internal method per job: DrawMeshNow ends in the INTERNAL_CALL form, and both
 * material blits end in Internal_BlitMaterial. References are reduced to bare object pointers at
 * the last step, and matrices are converted just before the native call.
 */
#include "ScriptApi/Rendering/Graphics.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using Wrapper = managed::Object*;

const InternalCall<void(Wrapper, Matrix4x4f*, int32_t)> s_GraphicsDrawMeshNow(
    "ZelvoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(ZelvoEngine.Mesh,ZelvoEngine.Matrix4x4&,System.Int32)");
// The engine reads the record field by field at its fixed offsets.
const InternalCall<void(void*)> s_GraphicsDrawTexture(
    "ZelvoEngine.Graphics::DrawTexture(ZelvoEngine.InternalDrawTextureArguments&)");
// The plain copy has its own engine entry and takes neither a material nor a pass.
const InternalCall<void(Wrapper, Wrapper)> s_GraphicsBlit(
    "ZelvoEngine.Graphics::Blit(ZelvoEngine.Texture,ZelvoEngine.RenderTexture)");
// Three of the parameters are the same pointer type, so the compiler would not notice source,
// destination and material being swapped; the order must follow the signature string.
const InternalCall<void(Wrapper, Wrapper, Wrapper, int32_t, bool)> s_GraphicsBlitMaterial(
    "ZelvoEngine.Graphics::Internal_BlitMaterial(ZelvoEngine.Texture,ZelvoEngine.RenderTexture,ZelvoEngine.Material,"
    "System.Int32,System.Boolean)");

using Source = managed::Ref<ZelvoEngine::Texture>;
using Destination = managed::Ref<ZelvoEngine::RenderTexture>;
using BlitMaterial = managed::Ref<ZelvoEngine::Material>;
using BlitCopy = void (*)(Source, Destination);
using BlitAllPasses = void (*)(Source, Destination, BlitMaterial);
using BlitOnePass = void (*)(Source, Destination, BlitMaterial, int32_t);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::InternalDrawTextureArguments, ZelvoEngine::kEngineImage, "ZelvoEngine",
                 "InternalDrawTextureArguments")
{
    MANAGED_FIELD(screenRect);
    MANAGED_FIELD(texture);
    MANAGED_FIELD(sourceRect);
    MANAGED_FIELD(leftBorder);
    MANAGED_FIELD(rightBorder);
    MANAGED_FIELD(topBorder);
    MANAGED_FIELD(bottomBorder);
    MANAGED_FIELD(color);
    MANAGED_FIELD(material);
}

MANAGED_REGISTER(ZelvoEngine::Graphics, ZelvoEngine::kEngineImage, "ZelvoEngine", "Graphics")
{
    builder.Sealed();
    MANAGED_METHOD(DrawMeshNow);
    MANAGED_METHOD(Internal_DrawMeshNow2);
    MANAGED_METHOD(INTERNAL_CALL_Internal_DrawMeshNow2);
    MANAGED_METHOD(DrawTexture);
    // Blit is overloaded, so its bare name is ambiguous; the function pointer type picks the one
    // to register.
    MANAGED_METHOD_OVERLOAD(Blit, BlitCopy);
    MANAGED_METHOD_OVERLOAD(Blit, BlitAllPasses);
    MANAGED_METHOD_OVERLOAD(Blit, BlitOnePass);
    MANAGED_METHOD(Internal_BlitMaterial);
}

namespace ZelvoEngine
{
// The -1 stands for the whole mesh; a caller wanting just the second submesh would call
// Internal_DrawMeshNow2 with 1.
void Graphics::DrawMeshNow(managed::Ref<Mesh> mesh, Matrix4x4 matrix) { Internal_DrawMeshNow2(mesh, matrix, -1); }

void Graphics::Internal_DrawMeshNow2(managed::Ref<Mesh> mesh, Matrix4x4 matrix, int32_t submeshIndex)
{
    // Points at this method's own copy of the matrix, which outlives the call.
    INTERNAL_CALL_Internal_DrawMeshNow2(mesh, &matrix, submeshIndex);
}

void Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(managed::Ref<Mesh> mesh, Matrix4x4* matrix, int32_t submeshIndex)
{
    // Dereferenced without a test, so the matrix pointer must not be null.
    Matrix4x4f engineMatrix = ToEngine(*matrix);
    s_GraphicsDrawMeshNow(mesh.Get(), &engineMatrix, submeshIndex);
}

// The record is handed over without conversion, so the struct's field order and sizes must stay as
// the engine expects them. Inserting a field would shift those after it.
void Graphics::DrawTexture(InternalDrawTextureArguments* arguments) { s_GraphicsDrawTexture(arguments); }

void Graphics::Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest)
{
    s_GraphicsBlit(source.Get(), dest.Get());
}

void Graphics::Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest, managed::Ref<Material> material)
{
    // Pass -1 asks for all passes, so a material with three passes runs passes 0, 1 and 2.
    Internal_BlitMaterial(source, dest, material, -1, true);
}

void Graphics::Blit(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest, managed::Ref<Material> material,
                    int32_t pass)
{
    // The pass goes through unchecked: 2 runs that pass alone, while -1 behaves like the overload
    // without a pass.
    Internal_BlitMaterial(source, dest, material, pass, true);
}

// Both material overloads pass true for setTarget; a caller that has set up its own target can
// come here directly with false.
void Graphics::Internal_BlitMaterial(managed::Ref<Texture> source, managed::Ref<RenderTexture> dest,
                                     managed::Ref<Material> material, int32_t pass, bool setTarget)
{
    s_GraphicsBlitMaterial(source.Get(), dest.Get(), material.Get(), pass, setTarget);
}
}  // namespace ZelvoEngine
