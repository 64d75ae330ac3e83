#pragma once
// ZelvoEngine.GUIWordWrapSizer: a layout entry whose height depends on its width (word-wrapped text):
// it measures its width range first and its height only once the width pass has placed it.
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUILayoutEntry.h"

namespace ZelvoEngine
{
class GUIWordWrapSizer : public GUILayoutEntry
{
    MANAGED_CLASS(GUIWordWrapSizer, GUILayoutEntry)
public:
    managed::Ref<GUIContent> content;
    // The height range the options imposed; 0 where none was.
    float forcedMinHeight = 0;
    float forcedMaxHeight = 0;

    static managed::Ref<GUIWordWrapSizer> Create(managed::Ref<GUIStyle> style, managed::Ref<GUIContent> content,
                                                 GUILayoutOptions options);
    void CalcWidth() override;
    void CalcHeight() override;
};
}  // namespace ZelvoEngine
