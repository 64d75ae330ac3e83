/*
 * Collects calls as text lines in the order they were made, and formats their arguments, so that a
 * test can search for them.
 */
#include "Platform/Physics3D/Fake/CallLog.h"

#include <cstdio>

namespace physics3d
{
void CallLog::Add(const std::string& object, const char* operation, const std::string& arguments)
{
    m_Calls.push_back(object + "." + operation + "(" + arguments + ")");
}

// A plain, case-sensitive substring search; empty text matches every line.
std::vector<std::string> CallLog::Matching(const std::string& text) const
{
    std::vector<std::string> result;
    for (const std::string& call : m_Calls)
        if (call.find(text) != std::string::npos)
            result.push_back(call);
    return result;
}

// All kinds share one counter, and Clear does not reset it: an actor, a shape and a joint made in
// turn are actor1, shape2 and joint3.
std::string CallLog::NextName(const char* kind)
{
    return std::string(kind) + std::to_string(m_NextID++);
}

std::string FormatArg(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string FormatArg(const Vec3& value)
{
    // Appended in steps: a literal in front of a temporary string trips a false overlap warning.
    std::string text = "(";
    text += FormatArg(value.x) + ", " + FormatArg(value.y) + ", " + FormatArg(value.z) + ")";
    return text;
}

std::string FormatArg(const Quat& value)
{
    std::string text = "(";
    text += FormatArg(value.x) + ", " + FormatArg(value.y) + ", " + FormatArg(value.z) + ", " + FormatArg(value.w) + ")";
    return text;
}

// The rotation comes first, as a quaternion, then the position: "(0, 0, 0, 1) (1, 2, 3)".
std::string FormatArg(const Mat34& value)
{
    return FormatArg(value.M.ToQuat()) + " " + FormatArg(value.t);
}
}
