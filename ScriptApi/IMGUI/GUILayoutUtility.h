#pragma once
// ZelvoEngine.GUILayoutUtility: the automatic layout's state. One tree of groups and entries is kept
// per GUI owner and per window; the layout event rebuilds it from the calls and lays it out at its end,
// and every later event walks it in the same order to hand back the placed rectangles.
#include <cstdint>

#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUILayoutGroup.h"
#include "ScriptApi/IMGUI/GUILayoutOption.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine
{
// The tree of one owner or window: the group calls add to, the open groups and the window groups that
// are laid out by themselves.
class LayoutCache : public managed::Object
{
    MANAGED_CLASS(LayoutCache, managed::Object)
public:
    managed::Ref<GUILayoutGroup> topLevel;
    managed::Ref<managed::Stack<managed::Ref<GUILayoutGroup>>> groupStack;
    managed::Ref<GUILayoutGroup> windows;

    void Construct();
};

class GUILayoutUtility : public managed::Object
{
    MANAGED_CLASS(GUILayoutUtility, managed::Object)
public:
    using Caches = managed::Dictionary<int32_t, managed::Ref<LayoutCache>>;
    static managed::Ref<Caches> s_StoredLayouts;
    static managed::Ref<Caches> s_StoredWindows;
    // A holder that selecting a cache copies into; never replaced.
    static managed::Ref<LayoutCache> s_Current;
    static Rect s_PlaceholderRect;
    static managed::Ref<GUIStyle> s_SpacerStyle;

    static managed::Ref<LayoutCache> get_current();
    static managed::Ref<LayoutCache> SelectCache(int32_t id, bool isWindow);
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    // Bounded by the screen and the root's maximum size.
    static void Layout();
    static void LayoutToScreen();
    static void LayoutChildGroups(managed::Ref<GUILayoutGroup> group);
    static void LayoutStandaloneGroup(managed::Ref<GUILayoutGroup> group);
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect r);
    // Only the layout group's own type can be made here.
    static managed::Ref<GUILayoutGroup> CreateGroupOfType(managed::Ref<managed::Object> type);
    static managed::Ref<GUILayoutGroup> BeginLayoutGroup(managed::Ref<GUIStyle> style, GUILayoutOptions options,
                                                         managed::Ref<managed::Object> layoutType);
    static void EndLayoutGroup();
    static Rect GetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style);
    static Rect GetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    static Rect GetRect(float width, float height, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    static Rect DoGetRect(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                          managed::Ref<GUIStyle> style, GUILayoutOptions options);
    // Made on first use; every read switches its horizontal stretching off again.
    static managed::Ref<GUIStyle> get_spacerStyle();
};
}  // namespace ZelvoEngine
