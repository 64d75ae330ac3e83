/*
 * Registers the fields of the skeleton bone record, which has no methods, with the managed type
 * system.
 */
#include "ScriptApi/Animation/SkeletonBone.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::SkeletonBone, ZelvoEngine::kEngineImage, "ZelvoEngine", "SkeletonBone")
{
    MANAGED_FIELD(name);
    MANAGED_FIELD(position);
    MANAGED_FIELD(rotation);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(transformModified);
}
