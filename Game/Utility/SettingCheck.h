#pragma once
// Checks of the settings that level data and scene files give the scenery and zone behaviours. A
// value outside its range is clamped into it, a value that is not a number takes the fallback, and
// either logs one error naming the object and the setting; a good value passes unchanged.
#include <cstdint>

namespace ZelvoEngine
{
class Object;
}

namespace Game
{
float CheckSetting(float value, float min, float max, float fallback, const char* setting,
                   const ZelvoEngine::Object* context);
int32_t CheckSetting(int32_t value, int32_t min, int32_t max, const char* setting, const ZelvoEngine::Object* context);
// One error for the object, without a setting value ("<name>: <problem>").
void ReportSettingProblem(const ZelvoEngine::Object* context, const char* problem);
}  // namespace Game
