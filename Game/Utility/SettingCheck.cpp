/*
 * Both CheckSetting overloads and ReportSettingProblem end in LogProblem, which puts the object's
 * name before the text and hands the object to the log as its context.
 */
#include "Game/Utility/SettingCheck.h"

#include <cmath>
#include <sstream>
#include <string>

#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Object.h"

namespace Game
{
namespace
{
// A null context gives "(none)", while an object without a name string gives an empty text. The
// cast is there because get_name is called on a non-const object.
std::string NameOf(const ZelvoEngine::Object* context)
{
    if (context == nullptr)
        return "(none)";
    managed::Ref<managed::String> name = const_cast<ZelvoEngine::Object*>(context)->get_name();
    return name ? name->ToUtf8() : std::string();
}

template <class T>
std::string Text(T value)
{
    // Default stream formatting keeps six significant digits, so a logged float may be rounded;
    // the returned value is not.
    std::ostringstream out;
    out << value;
    return out.str();
}

void LogProblem(const ZelvoEngine::Object* context, const std::string& text)
{
    managed::Ref<ZelvoEngine::Object> target(const_cast<ZelvoEngine::Object*>(context));
    ZelvoEngine::Debug::LogError(managed::String::FromUtf8(NameOf(context) + ": " + text), target);
}
}  // namespace

float CheckSetting(float value, float min, float max, float fallback, const char* setting,
                   const ZelvoEngine::Object* context)
{
    // Must come first: every comparison with NaN is false, so it would otherwise fall through to
    // the clamp and come out as max.
    if (std::isnan(value))
    {
        LogProblem(context, std::string(setting) + " is not a number; " + Text(fallback) + " is used");
        return fallback;
    }
    if (value >= min && value <= max)
        return value;
    // Both bounds are allowed values. With a range of 0 to 5, 7 becomes 5 and -1 becomes 0; an
    // infinity goes to the bound on its side.
    const float clamped = value < min ? min : max;
    LogProblem(context, std::string(setting) + " " + Text(value) + " is outside " + Text(min) + " to " + Text(max) + "; " + Text(clamped) + " is used");
    return clamped;
}

int32_t CheckSetting(int32_t value, int32_t min, int32_t max, const char* setting, const ZelvoEngine::Object* context)
{
    if (value >= min && value <= max)
        return value;
    const int32_t clamped = value < min ? min : max;
    LogProblem(context, std::string(setting) + " " + Text(value) + " is outside " + Text(min) + " to " + Text(max) + "; " + Text(clamped) + " is used");
    return clamped;
}

void ReportSettingProblem(const ZelvoEngine::Object* context, const char* problem) { LogProblem(context, problem); }
}  // namespace Game
