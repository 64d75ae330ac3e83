#pragma once
// CalendarViewSize: the calendar screen's view size value, 16 on the first day and 21 on later
// days; what the scene makes of it is the scene's.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CalendarViewSize final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CalendarViewSize, ZelvoEngine::MonoBehaviour)
public:
    float size = 16;

    float get_size() const { return size; }
    void set_size(float value) { size = value; }
};
}  // namespace Game
