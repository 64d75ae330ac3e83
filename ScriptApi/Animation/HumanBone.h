#pragma once
// ZelvoEngine.HumanBone: which bone of a model stands for which humanoid bone, with the bone's
// limit settings (the engine's record, copied unchanged). Crosses the native boundary field by
// field, its names as UTF-8.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
// The engine's limit record of a human bone: script code only carries it.
struct HumanLimit
{
    MANAGED_VALUE_TYPE(HumanLimit)
    Vector3 min;
    Vector3 max;
    Vector3 center;
    float axisLength = 0;
    int32_t useDefaultValues = 1;
};

struct HumanBone
{
    MANAGED_VALUE_TYPE(HumanBone)
    managed::Ref<managed::String> m_BoneName;
    managed::Ref<managed::String> m_HumanName;
    HumanLimit limit;

    managed::Ref<managed::String> get_boneName() const { return m_BoneName; }
    void set_boneName(managed::Ref<managed::String> value) { m_BoneName = value; }
    managed::Ref<managed::String> get_humanName() const { return m_HumanName; }
    void set_humanName(managed::Ref<managed::String> value) { m_HumanName = value; }
};
}  // namespace ZelvoEngine
