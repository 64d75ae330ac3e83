#pragma once
// ZelvoEngine.GUILayout: controls placed by the automatic layout. Each call reserves its rectangle
// from the layout (recorded in the layout event, handed back in the later ones) and runs the plain
// control of GUI in it; groups, fixed and flexible spaces and the layout options are made here too.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUILayoutOption.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Rendering/Texture.h"

namespace ZelvoEngine
{
class GUILayout : public managed::Object
{
    MANAGED_CLASS(GUILayout, managed::Object)
public:
    static void Label(managed::Ref<Texture> image, GUILayoutOptions options);
    static void Label(managed::Ref<managed::String> text, GUILayoutOptions options);
    static void DoLabel(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    static bool Button(managed::Ref<managed::String> text, GUILayoutOptions options);
    static bool DoButton(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style, GUILayoutOptions options);
    // No length limit, single line.
    static managed::Ref<managed::String> TextField(managed::Ref<managed::String> text, managed::Ref<GUIStyle> style,
                                                   GUILayoutOptions options);
    static managed::Ref<managed::String> DoTextField(managed::Ref<managed::String> text, int32_t maxLength,
                                                     bool multiline, managed::Ref<GUIStyle> style,
                                                     GUILayoutOptions options);

    // A fixed gap along the current group's direction.
    static void Space(float pixels);
    // A gap that takes nearly all the surplus along the current group's direction.
    static void FlexibleSpace();

    static void BeginHorizontal(GUILayoutOptions options);
    static void BeginHorizontal(managed::Ref<GUIStyle> style, GUILayoutOptions options);
    // Draws a box behind the group unless both the style and the content are the shared empty ones.
    static void BeginHorizontal(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style,
                                GUILayoutOptions options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions options);
    // Draws a box behind the group unless the style is the shared empty one.
    static void BeginVertical(managed::Ref<GUIContent> content, managed::Ref<GUIStyle> style,
                              GUILayoutOptions options);
    static void EndVertical();

    static managed::Ref<GUILayoutOption> Width(float width);
    static managed::Ref<GUILayoutOption> MinWidth(float minWidth);
    static managed::Ref<GUILayoutOption> Height(float height);
    static managed::Ref<GUILayoutOption> ExpandWidth(bool expand);
    static managed::Ref<GUILayoutOption> ExpandHeight(bool expand);
};
}  // namespace ZelvoEngine
