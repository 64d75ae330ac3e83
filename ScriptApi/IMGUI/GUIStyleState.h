#pragma once
// ZelvoEngine.GUIStyleState and ZelvoEngine.RectOffset: one visual state of a style (a background and a
// text colour) and four offsets (left, right, top, bottom). Each holds an engine record: its own, or one
// inside a style's record that it borrows while keeping that style alive.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace ZelvoEngine
{
class GUIStyle;

class GUIStyleState : public managed::Object
{
    MANAGED_CLASS(GUIStyleState, managed::Object)
public:
    void* nativePtr = nullptr;
    managed::Ref<GUIStyle> sourceStyle;
    managed::Ref<Texture2D> m_Background;

    // An owned record: no background, opaque black text.
    void Construct();
    static managed::Ref<GUIStyleState> Borrow(managed::Ref<GUIStyle> source, void* record);

    void RefreshBackground();
    managed::Ref<Texture2D> get_background() { return m_Background; }
    void set_background(managed::Ref<Texture2D> value);
    void set_textColor(Color value);

    void Finalize() override;
};

class RectOffset : public managed::Object
{
    MANAGED_CLASS(RectOffset, managed::Object)
public:
    void* nativePtr = nullptr;
    managed::Ref<GUIStyle> sourceStyle;

    // An owned record of four zeros.
    void Construct();
    static managed::Ref<RectOffset> Create(int32_t left, int32_t right, int32_t top, int32_t bottom);
    static managed::Ref<RectOffset> Borrow(managed::Ref<GUIStyle> source, void* record);

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    // The rectangle shrunk by the offsets.
    Rect Remove(Rect rect);
    managed::Ref<managed::String> ToString() override;

    void Finalize() override;
};
}  // namespace ZelvoEngine
