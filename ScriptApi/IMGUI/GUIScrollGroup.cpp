#include "ScriptApi/IMGUI/GUIScrollGroup.h"

#include <algorithm>

#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
// The smallest size a scrolling axis asks for.
static constexpr float kScrollMinimum = 32;

float GUIScrollGroup::VerticalBarRoom()
{
    return verticalScrollbar->get_fixedWidth() + static_cast<float>(verticalScrollbar->get_margin()->get_left());
}

float GUIScrollGroup::HorizontalBarRoom()
{
    return horizontalScrollbar->get_fixedHeight() + static_cast<float>(horizontalScrollbar->get_margin()->get_top());
}

void GUIScrollGroup::CalcWidth()
{
    float rememberedMin = minWidth, rememberedMax = maxWidth;
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0;
    GUILayoutGroup::CalcWidth();
    contentMinWidth = minWidth;
    contentMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    minWidth = std::min(minWidth, kScrollMinimum);
    if (rememberedMin != 0)
        minWidth = rememberedMin;
    if (rememberedMax != 0)
    {
        maxWidth = rememberedMax;
        stretchWidth = 0;
    }
}

void GUIScrollGroup::SetHorizontal(float x, float width)
{
    float room = needsVerticalScrollbar ? width - VerticalBarRoom() : width;
    if (allowHorizontalScroll && room < contentMinWidth)
    {
        needsHorizontalScrollbar = true;
        minWidth = contentMinWidth;
        maxWidth = contentMaxWidth;
        GUILayoutGroup::SetHorizontal(x, contentMinWidth);
        rect.width = width;
        clientWidth = contentMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = contentMinWidth;
        maxWidth = contentMaxWidth;
    }
    GUILayoutGroup::SetHorizontal(x, room);
    rect.width = width;
    clientWidth = room;
}

void GUIScrollGroup::CalcHeight()
{
    float rememberedMin = minHeight, rememberedMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0;
    GUILayoutGroup::CalcHeight();
    contentMinHeight = minHeight;
    contentMaxHeight = maxHeight;
    if (needsHorizontalScrollbar)
    {
        minHeight += HorizontalBarRoom();
        maxHeight += HorizontalBarRoom();
    }
    if (!allowVerticalScroll)
        return;
    minHeight = std::min(minHeight, kScrollMinimum);
    if (rememberedMin != 0)
        minHeight = rememberedMin;
    if (rememberedMax != 0)
    {
        maxHeight = rememberedMax;
        stretchHeight = 0;
    }
}

void GUIScrollGroup::SetVertical(float y, float height)
{
    float room = needsHorizontalScrollbar ? height - HorizontalBarRoom() : height;
    if (allowVerticalScroll && room < contentMinHeight)
    {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // The content becomes narrower to leave room for a vertical bar.
            clientWidth = std::max(rect.width - VerticalBarRoom(), contentMinWidth);
            float keptWidth = rect.width;
            SetHorizontal(rect.x, clientWidth);
            CalcHeight();
            rect.width = keptWidth;
        }
        float keptMin = minHeight, keptMax = maxHeight;
        minHeight = contentMinHeight;
        maxHeight = contentMaxHeight;
        GUILayoutGroup::SetVertical(y, contentMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        rect.height = height;
        clientHeight = contentMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = contentMinHeight;
        maxHeight = contentMaxHeight;
    }
    GUILayoutGroup::SetVertical(y, room);
    rect.height = height;
    clientHeight = room;
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUIScrollGroup, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIScrollGroup")
{
    MANAGED_FIELD(contentMinWidth);
    MANAGED_FIELD(contentMaxWidth);
    MANAGED_FIELD(contentMinHeight);
    MANAGED_FIELD(contentMaxHeight);
    MANAGED_FIELD(clientWidth);
    MANAGED_FIELD(clientHeight);
    MANAGED_FIELD(allowHorizontalScroll);
    MANAGED_FIELD(allowVerticalScroll);
    MANAGED_FIELD(needsHorizontalScrollbar);
    MANAGED_FIELD(needsVerticalScrollbar);
    MANAGED_FIELD(horizontalScrollbar);
    MANAGED_FIELD(verticalScrollbar);
    MANAGED_METHOD(CalcWidth);
    MANAGED_METHOD(SetHorizontal);
    MANAGED_METHOD(CalcHeight);
    MANAGED_METHOD(SetVertical);
}
