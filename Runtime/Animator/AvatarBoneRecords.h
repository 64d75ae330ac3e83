#pragma once
// The two records of an avatar description as the engine holds them (names as UTF-8), and their
// script-level layouts, which cross the scripting boundary field by field: strings become new
// script strings and back, every other byte is copied unchanged.

#include <cstdint>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

struct SkeletonBone
{
    std::string name;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    int32_t transformModified = 0;
};

// The limit settings of a human bone; the engine's own record.
struct HumanLimit
{
    Vector3f min;
    Vector3f max;
    Vector3f center;
    float axisLength = 0;
    int32_t useDefaultValues = 1;
};

struct HumanBone
{
    std::string boneName;
    std::string humanName;
    HumanLimit limit;
};

// ZelvoEngine.SkeletonBone and ZelvoEngine.HumanBone as script code lays them out.
struct ScriptingSkeletonBone
{
    managed::Ref<managed::String> name;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    int32_t transformModified = 0;
};

struct ScriptingHumanBone
{
    managed::Ref<managed::String> boneName;
    managed::Ref<managed::String> humanName;
    HumanLimit limit;
};

// A null script string becomes an empty name.
SkeletonBone SkeletonBoneFromScripting(const ScriptingSkeletonBone& bone);
ScriptingSkeletonBone SkeletonBoneToScripting(const SkeletonBone& bone);
HumanBone HumanBoneFromScripting(const ScriptingHumanBone& bone);
ScriptingHumanBone HumanBoneToScripting(const HumanBone& bone);
