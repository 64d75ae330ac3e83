#include "ScriptApi/IMGUI/GUIStyleState.h"

#include <string>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/IMGUI/GUIStyle.h"

namespace
{
using Self = managed::Object*;
const InternalCall<void(Self)> s_StateInit("ZelvoEngine.GUIStyleState::Init()");
const InternalCall<void(Self)> s_StateCleanup("ZelvoEngine.GUIStyleState::Cleanup()");
const InternalCall<void(Self, Self)> s_StateSetBackground(
    "ZelvoEngine.GUIStyleState::SetBackgroundInternal(ZelvoEngine.Texture2D)");
const InternalCall<managed::Ref<managed::Object>(Self)> s_StateGetBackground(
    "ZelvoEngine.GUIStyleState::GetBackgroundInternal()");
const InternalCall<void(Self, ColorRGBA*)> s_StateSetTextColor(
    "ZelvoEngine.GUIStyleState::INTERNAL_set_textColor(ZelvoEngine.Color&)");

const InternalCall<void(Self)> s_OffsetInit("ZelvoEngine.RectOffset::Init()");
const InternalCall<void(Self)> s_OffsetCleanup("ZelvoEngine.RectOffset::Cleanup()");
const InternalCall<int32_t(Self)> s_GetLeft("ZelvoEngine.RectOffset::get_left()");
const InternalCall<void(Self, int32_t)> s_SetLeft("ZelvoEngine.RectOffset::set_left(System.Int32)");
const InternalCall<int32_t(Self)> s_GetRight("ZelvoEngine.RectOffset::get_right()");
const InternalCall<void(Self, int32_t)> s_SetRight("ZelvoEngine.RectOffset::set_right(System.Int32)");
const InternalCall<int32_t(Self)> s_GetTop("ZelvoEngine.RectOffset::get_top()");
const InternalCall<void(Self, int32_t)> s_SetTop("ZelvoEngine.RectOffset::set_top(System.Int32)");
const InternalCall<int32_t(Self)> s_GetBottom("ZelvoEngine.RectOffset::get_bottom()");
const InternalCall<void(Self, int32_t)> s_SetBottom("ZelvoEngine.RectOffset::set_bottom(System.Int32)");
const InternalCall<int32_t(Self)> s_GetHorizontal("ZelvoEngine.RectOffset::get_horizontal()");
const InternalCall<int32_t(Self)> s_GetVertical("ZelvoEngine.RectOffset::get_vertical()");
const InternalCall<void(Self, Rectf*, Rectf*)> s_Remove(
    "ZelvoEngine.RectOffset::INTERNAL_CALL_Remove(ZelvoEngine.RectOffset,ZelvoEngine.Rect&)");
}  // namespace

namespace ZelvoEngine
{
void GUIStyleState::Construct() { s_StateInit(this); }

managed::Ref<GUIStyleState> GUIStyleState::Borrow(managed::Ref<GUIStyle> source, void* record)
{
    // Made without its script constructor: it must not own a record of its own.
    managed::Ref<GUIStyleState> state = managed::As<GUIStyleState>(GUIStyleState::StaticClass()->CreateInstance());
    state->nativePtr = record;
    state->sourceStyle = source;
    state->RefreshBackground();
    return state;
}

void GUIStyleState::RefreshBackground()
{
    m_Background = managed::As<Texture2D>(s_StateGetBackground(this));
}

void GUIStyleState::set_background(managed::Ref<Texture2D> value)
{
    s_StateSetBackground(this, value.Get());
    m_Background = value;
}

void GUIStyleState::set_textColor(Color value) { s_StateSetTextColor(this, reinterpret_cast<ColorRGBA*>(&value)); }

void GUIStyleState::Finalize()
{
    if (sourceStyle.IsNull())
        detail::ReleaseInFinalizer([this] { s_StateCleanup(this); });
    managed::Object::Finalize();
}

void RectOffset::Construct() { s_OffsetInit(this); }

managed::Ref<RectOffset> RectOffset::Create(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    managed::Ref<RectOffset> offset = managed::New<RectOffset>();
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
    return offset;
}

managed::Ref<RectOffset> RectOffset::Borrow(managed::Ref<GUIStyle> source, void* record)
{
    managed::Ref<RectOffset> offset = managed::As<RectOffset>(RectOffset::StaticClass()->CreateInstance());
    offset->nativePtr = record;
    offset->sourceStyle = source;
    return offset;
}

int32_t RectOffset::get_left() { return s_GetLeft(this); }
void RectOffset::set_left(int32_t value) { s_SetLeft(this, value); }
int32_t RectOffset::get_right() { return s_GetRight(this); }
void RectOffset::set_right(int32_t value) { s_SetRight(this, value); }
int32_t RectOffset::get_top() { return s_GetTop(this); }
void RectOffset::set_top(int32_t value) { s_SetTop(this, value); }
int32_t RectOffset::get_bottom() { return s_GetBottom(this); }
void RectOffset::set_bottom(int32_t value) { s_SetBottom(this, value); }
int32_t RectOffset::get_horizontal() { return s_GetHorizontal(this); }
int32_t RectOffset::get_vertical() { return s_GetVertical(this); }

Rect RectOffset::Remove(Rect rect)
{
    Rect result;
    s_Remove(this, reinterpret_cast<Rectf*>(&rect), reinterpret_cast<Rectf*>(&result));
    return result;
}

managed::Ref<managed::String> RectOffset::ToString()
{
    const std::string text = "RectOffset (l:" + std::to_string(get_left()) + " r:" + std::to_string(get_right()) +
                             " t:" + std::to_string(get_top()) + " b:" + std::to_string(get_bottom()) + ")";
    return managed::String::FromUtf8(text);
}

void RectOffset::Finalize()
{
    if (sourceStyle.IsNull())
        detail::ReleaseInFinalizer([this] { s_OffsetCleanup(this); });
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUIStyleState, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIStyleState")
{
    MANAGED_FIELD(nativePtr).Private();
    MANAGED_FIELD(sourceStyle).Private();
    MANAGED_FIELD(m_Background).Private();
    MANAGED_METHOD(get_background);
    MANAGED_METHOD(set_background);
    MANAGED_METHOD(set_textColor);
}

MANAGED_REGISTER(ZelvoEngine::RectOffset, ZelvoEngine::kEngineImage, "ZelvoEngine", "RectOffset")
{
    MANAGED_FIELD(nativePtr).Private();
    MANAGED_FIELD(sourceStyle).Private();
    MANAGED_METHOD(get_left);
    MANAGED_METHOD(set_left);
    MANAGED_METHOD(get_right);
    MANAGED_METHOD(set_right);
    MANAGED_METHOD(get_top);
    MANAGED_METHOD(set_top);
    MANAGED_METHOD(get_bottom);
    MANAGED_METHOD(set_bottom);
    MANAGED_METHOD(get_horizontal);
    MANAGED_METHOD(get_vertical);
    MANAGED_METHOD(Remove);
}
