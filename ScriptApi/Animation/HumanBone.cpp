/*
 * Registers the human bone record and its limit record with the managed type system. HumanBone
 * embeds HumanLimit by value, so a change to the limit's fields also changes the bone's layout.
 */
#include "ScriptApi/Animation/HumanBone.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::HumanLimit, ZelvoEngine::kEngineImage, "ZelvoEngine", "HumanLimit")
{
    MANAGED_FIELD(min);
    MANAGED_FIELD(max);
    MANAGED_FIELD(center);
    MANAGED_FIELD(axisLength);
    MANAGED_FIELD(useDefaultValues);
}

MANAGED_REGISTER(ZelvoEngine::HumanBone, ZelvoEngine::kEngineImage, "ZelvoEngine", "HumanBone")
{
    MANAGED_FIELD(m_BoneName);
    MANAGED_FIELD(m_HumanName);
    MANAGED_FIELD(limit);
    MANAGED_METHOD(get_boneName);
    MANAGED_METHOD(set_boneName);
    MANAGED_METHOD(get_humanName);
    MANAGED_METHOD(set_humanName);
}
