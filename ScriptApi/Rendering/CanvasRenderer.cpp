#include "ScriptApi/Rendering/CanvasRenderer.h"

#include "Platform/Managed/Text/Format.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

namespace
{
using Self = managed::Object*;
const InternalCall<void(Self, ColorRGBA*)> s_CanvasRendererSetColor(
    "ZelvoEngine.CanvasRenderer::INTERNAL_CALL_SetColor(ZelvoEngine.CanvasRenderer,ZelvoEngine.Color&)");
const InternalCall<ColorRGBA(Self)> s_CanvasRendererGetColor("ZelvoEngine.CanvasRenderer::GetColor()");
const InternalCall<void(Self, bool)> s_CanvasRendererSetIsMask("ZelvoEngine.CanvasRenderer::set_isMask(System.Boolean)");
const InternalCall<void(Self, Self, Self)> s_CanvasRendererSetMaterial(
    "ZelvoEngine.CanvasRenderer::SetMaterial(ZelvoEngine.Material,ZelvoEngine.Texture)");
const InternalCall<void(Self, Self)> s_CanvasRendererSetVerticesInternal("ZelvoEngine.CanvasRenderer::SetVerticesInternal(System.Object)");
const InternalCall<void(Self, managed::ArrayBase*, int)> s_CanvasRendererSetVerticesInternalArray(
    "ZelvoEngine.CanvasRenderer::SetVerticesInternalArray(ZelvoEngine.UIVertex[],System.Int32)");
const InternalCall<void(Self)> s_CanvasRendererClear("ZelvoEngine.CanvasRenderer::Clear()");
const InternalCall<int(Self)> s_CanvasRendererGetAbsoluteDepth("ZelvoEngine.CanvasRenderer::get_absoluteDepth()");

constexpr const char* kVertexLimitMessage = "Number of vertices set exceeds the limit of {0} vertices for one UI element";

void WarnVertexLimit(ZelvoEngine::CanvasRenderer* renderer)
{
    managed::Ref<managed::String> text = managed::Format(kVertexLimitMessage, static_cast<uint16_t>(ZelvoEngine::CanvasRenderer::kMaxVertices));
    ZelvoEngine::Debug::LogWarning(text, managed::Ref<ZelvoEngine::Object>(renderer));
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::CanvasRenderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "CanvasRenderer")
{
    builder.Sealed();
    MANAGED_METHOD(SetColor);
    MANAGED_METHOD(INTERNAL_CALL_SetColor);
    MANAGED_METHOD(GetColor);
    MANAGED_METHOD(set_isMask);
    MANAGED_METHOD(SetMaterial);
    MANAGED_METHOD_OVERLOAD(SetVertices, void (Self::*)(managed::Ref<managed::List<ZelvoEngine::UIVertex>>));
    MANAGED_METHOD_OVERLOAD(SetVertices, void (Self::*)(managed::Ref<managed::Array<ZelvoEngine::UIVertex>>, int32_t));
    MANAGED_METHOD(SetVerticesInternal);
    MANAGED_METHOD(SetVerticesInternalArray);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_absoluteDepth);
}

namespace ZelvoEngine
{
void CanvasRenderer::SetColor(Color color) { INTERNAL_CALL_SetColor(managed::Ref<CanvasRenderer>(this), color); }

void CanvasRenderer::INTERNAL_CALL_SetColor(managed::Ref<CanvasRenderer> self, Color& color)
{
    ColorRGBA value = ToEngine(color);
    s_CanvasRendererSetColor(self.Get(), &value);
}

Color CanvasRenderer::GetColor() { return FromEngine(s_CanvasRendererGetColor(this)); }
void CanvasRenderer::set_isMask(bool value) { s_CanvasRendererSetIsMask(this, value); }
void CanvasRenderer::SetMaterial(managed::Ref<Material> material, managed::Ref<Texture> texture)
{
    s_CanvasRendererSetMaterial(this, material.Get(), texture.Get());
}

void CanvasRenderer::SetVertices(managed::Ref<managed::List<UIVertex>> vertices)
{
    if (!vertices.IsNull() && vertices->get_Count() > kMaxVertices)
    {
        WarnVertexLimit(this);
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}

void CanvasRenderer::SetVertices(managed::Ref<managed::Array<UIVertex>> vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        WarnVertexLimit(this);
        size = 0;
    }
    SetVerticesInternalArray(std::move(vertices), size);
}

void CanvasRenderer::SetVerticesInternal(managed::Ref<managed::Object> vertices) { s_CanvasRendererSetVerticesInternal(this, vertices.Get()); }
void CanvasRenderer::SetVerticesInternalArray(managed::Ref<managed::Array<UIVertex>> vertices, int32_t size)
{
    s_CanvasRendererSetVerticesInternalArray(this, vertices.Get(), size);
}
void CanvasRenderer::Clear() { s_CanvasRendererClear(this); }
int32_t CanvasRenderer::get_absoluteDepth() { return s_CanvasRendererGetAbsoluteDepth(this); }
}  // namespace ZelvoEngine
