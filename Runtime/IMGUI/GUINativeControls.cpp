#include "Runtime/IMGUI/GUINativeControls.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Utilities/GUIState.h"

namespace guinativecontrols_detail
{
constexpr int32_t kButtonHint = 2001146706;
constexpr uint16_t kSpaceCharacter = 32;

bool Contains(const Rectf& rect, const Vector2f& point)
{
    return rect.x <= point.x && point.x < rect.GetXMax() && rect.y <= point.y && point.y < rect.GetYMax();
}
}  // namespace guinativecontrols_detail

using namespace guinativecontrols_detail;

void DoGUILabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kRepaint)
        style.Draw(rect, content, false, false, false, false);
}

bool DoGUIButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    GUIState& gui = GetGUIState();
    const int32_t id = gui.GetControlID(kButtonHint, GUIFocusType::kNative, &rect);
    InputEvent& event = gui.GetCurrentEvent();
    int32_t& hot = gui.persistent->hotControl;
    switch (gui.GetEventTypeForControl(event, id))
    {
        case GUIState::kMouseDown:
            if (Contains(rect, event.mousePosition))
            {
                hot = id;
                event.Use();
            }
            return false;
        case GUIState::kMouseUp:
            if (hot != id)
                return false;
            hot = 0;
            event.Use();
            if (!Contains(rect, event.mousePosition))
                return false;
            gui.changed = 1;
            return true;
        case GUIState::kMouseDrag:
            if (hot == id)
                event.Use();
            return false;
        case GUIState::kKeyDown:
            if (event.character != kSpaceCharacter || gui.keyboardControl != id)
                return false;
            event.Use();
            gui.changed = 1;
            return true;
        case GUIState::kRepaint: style.Draw(rect, content, id, false); return false;
        default: return false;
    }
}
