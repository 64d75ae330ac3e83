#pragma once
// The record of every call made on the fake kit's objects, one line a call:
// "<object>.<operation>(<arguments>)", objects named "sdk", "scene1",
// "actor2", "shape3", "material4", "joint5" in order of creation.

#include <string>
#include <vector>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class CallLog
{
public:
    void Add(const std::string& object, const char* operation, const std::string& arguments = std::string());
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // The calls whose line contains text, in order.
    std::vector<std::string> Matching(const std::string& text) const;
    void Clear() { m_Calls.clear(); }
    std::string NextName(const char* kind);

private:
    std::vector<std::string> m_Calls;
    int m_NextID = 1;
};

// Argument formatting: floats with %g, vectors as (x, y, z).
std::string FormatArg(float value);
std::string FormatArg(const Vec3& value);
std::string FormatArg(const Quat& value);
std::string FormatArg(const Mat34& value);
}
