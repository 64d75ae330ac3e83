#include "ScriptApi/IMGUI/GUIWordWrapSizer.h"

#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
managed::Ref<GUIWordWrapSizer> GUIWordWrapSizer::Create(managed::Ref<GUIStyle> style,
                                                        managed::Ref<GUIContent> content, GUILayoutOptions options)
{
    managed::Ref<GUIWordWrapSizer> sizer = managed::New<GUIWordWrapSizer>();
    sizer->Init(0, 0, 0, 0, style.IsNull() ? GUIStyle::get_none() : style);
    sizer->content = GUIContent::Copy(content);
    sizer->GUILayoutEntry::ApplyOptions(options);
    sizer->forcedMinHeight = sizer->minHeight;
    sizer->forcedMaxHeight = sizer->maxHeight;
    return sizer;
}

void GUIWordWrapSizer::CalcWidth()
{
    if (minWidth != 0 && maxWidth != 0)
        return;
    float measuredMin = 0, measuredMax = 0;
    m_Style->CalcMinMaxWidth(content, &measuredMin, &measuredMax);
    if (minWidth == 0)
        minWidth = measuredMin;
    if (maxWidth == 0)
        maxWidth = measuredMax;
}

void GUIWordWrapSizer::CalcHeight()
{
    if (forcedMinHeight != 0 && forcedMaxHeight != 0)
        return;
    float height = m_Style->CalcHeight(content, rect.width);
    minHeight = forcedMinHeight != 0 ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : height;
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUIWordWrapSizer, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIWordWrapSizer")
{
    MANAGED_FIELD(content);
    MANAGED_FIELD(forcedMinHeight);
    MANAGED_FIELD(forcedMaxHeight);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(CalcWidth);
    MANAGED_METHOD(CalcHeight);
}
