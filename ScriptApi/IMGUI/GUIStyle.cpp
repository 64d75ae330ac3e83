#include "ScriptApi/IMGUI/GUIStyle.h"

#include <cmath>

#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/IMGUI/GUISkin.h"

namespace
{
using Self = managed::Object*;
const InternalCall<void(Self)> s_Init("ZelvoEngine.GUIStyle::Init()");
const InternalCall<void(Self)> s_Cleanup("ZelvoEngine.GUIStyle::Cleanup()");
const InternalCall<managed::Ref<managed::String>(Self)> s_GetName("ZelvoEngine.GUIStyle::get_name()");
const InternalCall<void(Self, Self)> s_SetName("ZelvoEngine.GUIStyle::set_name(System.String)");
const InternalCall<void*(Self, int32_t)> s_GetStyleStatePtr("ZelvoEngine.GUIStyle::GetStyleStatePtr(System.Int32)");
const InternalCall<void*(Self, int32_t)> s_GetRectOffsetPtr("ZelvoEngine.GUIStyle::GetRectOffsetPtr(System.Int32)");
const InternalCall<int32_t(Self)> s_GetImagePosition("ZelvoEngine.GUIStyle::get_imagePosition()");
const InternalCall<void(Self, int32_t)> s_SetAlignment("ZelvoEngine.GUIStyle::set_alignment(ZelvoEngine.TextAnchor)");
const InternalCall<bool(Self)> s_GetWordWrap("ZelvoEngine.GUIStyle::get_wordWrap()");
const InternalCall<void(Self, Vector2f*)> s_SetContentOffset(
    "ZelvoEngine.GUIStyle::INTERNAL_set_contentOffset(ZelvoEngine.Vector2&)");
const InternalCall<float(Self)> s_GetFixedWidth("ZelvoEngine.GUIStyle::get_fixedWidth()");
const InternalCall<float(Self)> s_GetFixedHeight("ZelvoEngine.GUIStyle::get_fixedHeight()");
const InternalCall<bool(Self)> s_GetStretchWidth("ZelvoEngine.GUIStyle::get_stretchWidth()");
const InternalCall<void(Self, bool)> s_SetStretchWidth("ZelvoEngine.GUIStyle::set_stretchWidth(System.Boolean)");
const InternalCall<bool(Self)> s_GetStretchHeight("ZelvoEngine.GUIStyle::get_stretchHeight()");
const InternalCall<void(Self, bool)> s_SetStretchHeight("ZelvoEngine.GUIStyle::set_stretchHeight(System.Boolean)");
const InternalCall<float(void*)> s_GetLineHeight("ZelvoEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)");
const InternalCall<managed::Ref<managed::Object>(Self)> s_GetFont("ZelvoEngine.GUIStyle::GetFontInternal()");
const InternalCall<void(Self, int32_t)> s_SetFontSize("ZelvoEngine.GUIStyle::set_fontSize(System.Int32)");
const InternalCall<int32_t(Self)> s_GetFontSize("ZelvoEngine.GUIStyle::get_fontSize()");
const InternalCall<void(void*, Rectf*, Self, int32_t, bool)> s_Draw2(
    "ZelvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,ZelvoEngine.Rect&,ZelvoEngine.GUIContent,"
    "System.Int32,System.Boolean)");
const InternalCall<void(void*, Rectf*, Self, int32_t, Vector2f*)> s_GetCursorPixelPosition(
    "ZelvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,ZelvoEngine.Rect&,"
    "ZelvoEngine.GUIContent,System.Int32,ZelvoEngine.Vector2&)");
const InternalCall<void(void*, Self, Vector2f*)> s_CalcSize(
    "ZelvoEngine.GUIStyle::Internal_CalcSize(System.IntPtr,ZelvoEngine.GUIContent,ZelvoEngine.Vector2&)");
const InternalCall<float(void*, Self, float)> s_CalcHeight(
    "ZelvoEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,ZelvoEngine.GUIContent,System.Single)");
const InternalCall<void(void*, Self, float*, float*)> s_CalcMinMaxWidth(
    "ZelvoEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,ZelvoEngine.GUIContent,System.Single&,"
    "System.Single&)");
}  // namespace

namespace ZelvoEngine
{
managed::Ref<GUIStyle> GUIStyle::s_None;

void GUIStyle::Construct() { s_Init(this); }

managed::Ref<GUIStyle> GUIStyle::get_none()
{
    if (s_None.IsNull())
        s_None = managed::New<GUIStyle>();
    return s_None;
}

managed::Ref<GUIStyle> GUIStyle::op_Implicit(managed::Ref<managed::String> styleName)
{
    if (!ZelvoEngine::Object::op_Implicit(GUISkin::current.Get()))
    {
        Debug::LogError(managed::String::FromUtf8("There is no GUI skin to find a style of that name in: styles are "
                                                  "named only inside OnGUI."));
        return GUISkin::get_error();
    }
    return GUISkin::current->GetStyle(styleName);
}

managed::Ref<GUIStyleState> GUIStyle::State(managed::Ref<GUIStyleState>& slot, int32_t index)
{
    if (slot.IsNull())
        slot = GUIStyleState::Borrow(managed::Ref<GUIStyle>(this), s_GetStyleStatePtr(this, index));
    return slot;
}

managed::Ref<RectOffset> GUIStyle::Offset(managed::Ref<RectOffset>& slot, int32_t index)
{
    if (slot.IsNull())
        slot = RectOffset::Borrow(managed::Ref<GUIStyle>(this), s_GetRectOffsetPtr(this, index));
    return slot;
}

managed::Ref<managed::String> GUIStyle::get_name() { return s_GetName(this); }
void GUIStyle::set_name(managed::Ref<managed::String> value) { s_SetName(this, value.Get()); }
int32_t GUIStyle::get_imagePosition() { return s_GetImagePosition(this); }
void GUIStyle::set_alignment(int32_t value) { s_SetAlignment(this, value); }
bool GUIStyle::get_wordWrap() { return s_GetWordWrap(this); }
void GUIStyle::set_contentOffset(Vector2 value) { s_SetContentOffset(this, reinterpret_cast<Vector2f*>(&value)); }
float GUIStyle::get_fixedWidth() { return s_GetFixedWidth(this); }
float GUIStyle::get_fixedHeight() { return s_GetFixedHeight(this); }
bool GUIStyle::get_stretchWidth() { return s_GetStretchWidth(this); }
void GUIStyle::set_stretchWidth(bool value) { s_SetStretchWidth(this, value); }
bool GUIStyle::get_stretchHeight() { return s_GetStretchHeight(this); }
void GUIStyle::set_stretchHeight(bool value) { s_SetStretchHeight(this, value); }
void GUIStyle::set_fontSize(int32_t value) { s_SetFontSize(this, value); }
int32_t GUIStyle::get_fontSize() { return s_GetFontSize(this); }

float GUIStyle::get_lineHeight()
{
    // The default rounding mode takes halves to the even neighbour.
    return std::nearbyint(s_GetLineHeight(nativePtr));
}

bool GUIStyle::get_heightDependsOnWidth()
{
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != 2;
}

void GUIStyle::Draw(Rect position, managed::Ref<GUIContent> content, int32_t controlID)
{
    Draw(position, content, controlID, false);
}

void GUIStyle::Draw(Rect position, managed::Ref<GUIContent> content, int32_t controlID, bool on)
{
    if (content.IsNull())
    {
        Debug::LogError(managed::String::FromUtf8("Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    s_Draw2(nativePtr, reinterpret_cast<Rectf*>(&position), content.Get(), controlID, on);
}

Vector2 GUIStyle::GetCursorPixelPosition(Rect position, managed::Ref<GUIContent> content, int32_t cursorStringIndex)
{
    Vector2 result{};
    s_GetCursorPixelPosition(nativePtr, reinterpret_cast<Rectf*>(&position), content.Get(), cursorStringIndex,
                             reinterpret_cast<Vector2f*>(&result));
    return result;
}

Vector2 GUIStyle::CalcSize(managed::Ref<GUIContent> content)
{
    Vector2 result{};
    s_CalcSize(nativePtr, content.Get(), reinterpret_cast<Vector2f*>(&result));
    return result;
}

float GUIStyle::CalcHeight(managed::Ref<GUIContent> content, float width)
{
    return s_CalcHeight(nativePtr, content.Get(), width);
}

void GUIStyle::CalcMinMaxWidth(managed::Ref<GUIContent> content, float* minWidth, float* maxWidth)
{
    s_CalcMinMaxWidth(nativePtr, content.Get(), minWidth, maxWidth);
}

void GUIStyle::RefreshNativeReferences()
{
    m_FontInternal = managed::As<Font>(s_GetFont(this));
    for (managed::Ref<GUIStyleState> state : {get_normal(), get_hover(), get_active(), get_focused(), get_onNormal(),
                                              get_onHover(), get_onActive(), get_onFocused()})
        state->RefreshBackground();
}

managed::Ref<managed::String> GUIStyle::ToString()
{
    return managed::String::FromUtf8("GUIStyle '" + get_name()->ToUtf8() + "'");
}

void GUIStyle::Finalize()
{
    detail::ReleaseInFinalizer([this] { s_Cleanup(this); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine

namespace
{
using DrawShort = void (ZelvoEngine::GUIStyle::*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::GUIContent>, int32_t);
using DrawFull = void (ZelvoEngine::GUIStyle::*)(ZelvoEngine::Rect, managed::Ref<ZelvoEngine::GUIContent>, int32_t, bool);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUIStyle, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIStyle")
{
    MANAGED_FIELD(nativePtr).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_Hover).Private();
    MANAGED_FIELD(m_Active).Private();
    MANAGED_FIELD(m_Focused).Private();
    MANAGED_FIELD(m_OnNormal).Private();
    MANAGED_FIELD(m_OnHover).Private();
    MANAGED_FIELD(m_OnActive).Private();
    MANAGED_FIELD(m_OnFocused).Private();
    MANAGED_FIELD(m_Border).Private();
    MANAGED_FIELD(m_Padding).Private();
    MANAGED_FIELD(m_Margin).Private();
    MANAGED_FIELD(m_FontInternal).Private();
    MANAGED_STATIC_FIELD(s_None).Private();
    MANAGED_METHOD(get_none);
    MANAGED_METHOD(get_name);
    MANAGED_METHOD(set_name);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_hover);
    MANAGED_METHOD(get_active);
    MANAGED_METHOD(get_focused);
    MANAGED_METHOD(get_onNormal);
    MANAGED_METHOD(get_onHover);
    MANAGED_METHOD(get_onActive);
    MANAGED_METHOD(get_onFocused);
    MANAGED_METHOD(get_border);
    MANAGED_METHOD(get_margin);
    MANAGED_METHOD(get_padding);
    MANAGED_METHOD(get_imagePosition);
    MANAGED_METHOD(set_alignment);
    MANAGED_METHOD(get_wordWrap);
    MANAGED_METHOD(set_contentOffset);
    MANAGED_METHOD(get_fixedWidth);
    MANAGED_METHOD(get_fixedHeight);
    MANAGED_METHOD(get_stretchWidth);
    MANAGED_METHOD(set_stretchWidth);
    MANAGED_METHOD(get_stretchHeight);
    MANAGED_METHOD(set_stretchHeight);
    MANAGED_METHOD(set_fontSize);
    MANAGED_METHOD(get_fontSize);
    MANAGED_METHOD(get_lineHeight);
    MANAGED_METHOD(get_heightDependsOnWidth);
    MANAGED_METHOD_OVERLOAD(Draw, DrawShort);
    MANAGED_METHOD_OVERLOAD(Draw, DrawFull);
    MANAGED_METHOD(GetCursorPixelPosition);
    MANAGED_METHOD(CalcSize);
    MANAGED_METHOD(CalcHeight);
    MANAGED_METHOD(RefreshNativeReferences);
    MANAGED_METHOD(op_Implicit);
    MANAGED_METHOD(InternalOnAfterDeserialize).Private();
}
