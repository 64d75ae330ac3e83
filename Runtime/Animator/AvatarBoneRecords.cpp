/*
 * Copies each record between its engine and script forms, building a new one every time; only the
 * names need converting, through Utf8 one way and FromUtf8 the other.
 */
#include "Runtime/Animator/AvatarBoneRecords.h"

#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
std::string Utf8(const managed::Ref<managed::String>& text)
{
    return text.IsNull() ? std::string() : ScriptingStringToCpp(text.Get());
}
}  // namespace

SkeletonBone SkeletonBoneFromScripting(const ScriptingSkeletonBone& bone)
{
    // The braces fill the members by position, so this order must follow the declaration of the
    // struct.
    return SkeletonBone{Utf8(bone.name), bone.position, bone.rotation, bone.scale, bone.transformModified};
}

ScriptingSkeletonBone SkeletonBoneToScripting(const SkeletonBone& bone)
{
    return ScriptingSkeletonBone{managed::String::FromUtf8(bone.name), bone.position, bone.rotation, bone.scale,
                                 bone.transformModified};
}

HumanBone HumanBoneFromScripting(const ScriptingHumanBone& bone)
{
    return HumanBone{Utf8(bone.boneName), Utf8(bone.humanName), bone.limit};
}

ScriptingHumanBone HumanBoneToScripting(const HumanBone& bone)
{
    return ScriptingHumanBone{managed::String::FromUtf8(bone.boneName), managed::String::FromUtf8(bone.humanName),
                              bone.limit};
}
