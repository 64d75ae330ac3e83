// The animator's records as script code sees them: state and transition names by hash, the
// clip of an animation record, and the avatar records crossing the boundary field by field.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorInternalCalls.h"
#include "Runtime/Animator/AvatarBoneRecords.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "ScriptApi/Animation/AnimationInfo.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"
#include "ScriptApi/Animation/HumanBone.h"
#include "ScriptApi/Animation/SkeletonBone.h"

using namespace animatortests;
using managed::Ref;
using managed::String;

// The script records and the engine's view of them must agree byte for byte.
static_assert(sizeof(ZelvoEngine::SkeletonBone) == sizeof(ScriptingSkeletonBone));
// Equal sizes would not notice two fields of the same type changing places, such as position and
// scale, so the offsets are compared too. The reinterpret_casts in the last test depend on these
// checks.
static_assert(offsetof(ZelvoEngine::SkeletonBone, position) == offsetof(ScriptingSkeletonBone, position));
static_assert(offsetof(ZelvoEngine::SkeletonBone, rotation) == offsetof(ScriptingSkeletonBone, rotation));
static_assert(offsetof(ZelvoEngine::SkeletonBone, scale) == offsetof(ScriptingSkeletonBone, scale));
static_assert(offsetof(ZelvoEngine::SkeletonBone, transformModified) ==
              offsetof(ScriptingSkeletonBone, transformModified));
static_assert(sizeof(ZelvoEngine::HumanBone) == sizeof(ScriptingHumanBone));
static_assert(offsetof(ZelvoEngine::HumanBone, m_HumanName) == offsetof(ScriptingHumanBone, humanName));
static_assert(offsetof(ZelvoEngine::HumanBone, limit) == offsetof(ScriptingHumanBone, limit));
static_assert(sizeof(ZelvoEngine::HumanLimit) == sizeof(HumanLimit));

namespace
{
// Goes through the script-side function, so the tests hash names on the same route a script would.
int32_t Hash(const char* text)
{
    return ZelvoEngine::Animator::StringToHash(String::FromUtf8(text));
}

TEST(AnimatorScriptRecordTest, NamesHashAsTheZlibCrcOfTheirUtf8Bytes)
{
    StartAnimatorTestsOnce();
    // The CRC-32 of "abc" is 0x352441C2, which is positive as a signed 32-bit number and so equals
    // the value here.
    EXPECT_EQ(Hash("abc"), 891568578);
    // A null string and an empty one both give 0, so a hash of 0 cannot tell them apart.
    EXPECT_EQ(ZelvoEngine::Animator::StringToHash(nullptr), 0);
    EXPECT_EQ(Hash(""), 0);
    // The literal is split after \xBC because a hex escape takes in as many hex digits as follow,
    // and the b and e of "ber" would count as digits.
    const char beyondAscii[] = "Sprung \xC3\xBC" "ber \xE2\x82\xAC";  // u-umlaut and the euro sign
    // sizeof less one leaves out the closing zero. The hash runs over the 16 UTF-8 bytes, not the
    // 13 characters, and the cast matches the signed result on the script side.
    EXPECT_EQ(Hash(beyondAscii), static_cast<int32_t>(CRC32(beyondAscii, sizeof(beyondAscii) - 1)));
    // The explicit length of 4 keeps the zero and the c in the string, so the shortened hash comes
    // from the hashing and not from building the string.
    EXPECT_EQ(ZelvoEngine::Animator::StringToHash(String::New(std::u16string(u"ab\0c", 4))), Hash("ab"))
        << "bytes after a zero are not hashed";
}

TEST(AnimatorScriptRecordTest, StateAndTransitionRecordsCompareNamesByHash)
{
    StartAnimatorTestsOnce();
    ZelvoEngine::AnimatorStateInfo state;
    // The short name and the path with its layer have separate hashes, and IsName accepts a match
    // with either. The tag is compared by IsTag alone, so "Idle" is a name here but no tag.
    state.nameHash = Hash("Idle");
    state.pathHash = Hash("Base Layer.Idle");
    state.tagHash = Hash("Ground");
    // Set to 2 rather than 1 to show that get_loop() takes a value other than 1 as true.
    state.loopFlag = 2;
    EXPECT_TRUE(state.IsName(String::FromUtf8("Idle")));
    EXPECT_TRUE(state.IsName(String::FromUtf8("Base Layer.Idle")));
    EXPECT_FALSE(state.IsName(String::FromUtf8("Walk")));
    EXPECT_TRUE(state.IsTag(String::FromUtf8("Ground")));
    EXPECT_FALSE(state.IsTag(String::FromUtf8("Idle")));
    EXPECT_TRUE(state.get_loop());
    state.loopFlag = 0;
    EXPECT_FALSE(state.get_loop());

    ZelvoEngine::AnimatorTransitionInfo transition;
    // Unlike the state's two names, the alias is kept apart: IsName refuses "Start" and only
    // IsAlias finds it.
    transition.nameHash = Hash("Idle -> Walk");
    transition.aliasHash = Hash("Start");
    EXPECT_TRUE(transition.IsName(String::FromUtf8("Idle -> Walk")));
    EXPECT_FALSE(transition.IsName(String::FromUtf8("Start")));
    EXPECT_TRUE(transition.IsAlias(String::FromUtf8("Start")));
}

TEST(AnimatorScriptRecordTest, AnAnimationRecordReachesItsClipThroughTheEngine)
{
    animatorbuilders::ControllerDesc controller;
    controller.machines = {animatorbuilders::StateMachineDesc{
        "Base Layer", {animatorbuilders::StateDesc{"Idle", {animatorbuilders::ClipMotion(0)}}}}};
    controller.layers = {animatorbuilders::LayerDesc{}};
    AnimatorScene scene(controller, {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)});
    // The record is filled by hand with nothing but an instance ID, so get_clip() has to find the
    // clip from that number.
    ZelvoEngine::AnimationInfo info;
    info.clipInstanceID = scene.Clip(0).GetInstanceID();
    Ref<ZelvoEngine::AnimationClip> clip = info.get_clip();
    ASSERT_FALSE(clip.IsNull());
    // The script object wraps the scene's own clip, not a copy of it.
    EXPECT_EQ(ScriptingWrapperToCachedPtr(clip.Get()), &scene.Clip(0));
    // Both an ID of 0 and, below, the ID of a live object of another class give a null reference
    // rather than a wrapper.
    EXPECT_TRUE(ZelvoEngine::AnimationInfo::ClipInstanceToScriptingObject(0).IsNull());
    EXPECT_TRUE(ZelvoEngine::AnimationInfo::ClipInstanceToScriptingObject(scene.Root().GetInstanceID()).IsNull())
        << "an object that is no clip";
}

TEST(AnimatorScriptRecordTest, AvatarRecordsCrossFieldByFieldWithUtf8Names)
{
    StartAnimatorTestsOnce();
    ZelvoEngine::SkeletonBone scriptBone;
    scriptBone.name = String::FromUtf8("Schulter \xC3\xA4");
    // Position and scale get different values, so a mix-up of these two equally sized fields would
    // show.
    scriptBone.position = ZelvoEngine::Vector3(1, 2, 3);
    scriptBone.rotation = ZelvoEngine::Quaternion(0, 0.6f, 0, 0.8f);
    scriptBone.scale = ZelvoEngine::Vector3(1, 1, 2);
    scriptBone.transformModified = 1;
    // Reads the script record in place as the engine's view of it, which holds only while the
    // layouts checked at the top agree.
    const SkeletonBone native = SkeletonBoneFromScripting(*reinterpret_cast<const ScriptingSkeletonBone*>(&scriptBone));
    EXPECT_EQ(native.name, "Schulter \xC3\xA4");
    EXPECT_EQ(native.position, Vector3f(1, 2, 3));
    EXPECT_EQ(native.rotation.y, 0.6f);
    EXPECT_EQ(native.scale, Vector3f(1, 1, 2));
    EXPECT_EQ(native.transformModified, 1);
    // The way back starts from the native bone, so the name is made into a script string again and
    // the ä must survive both conversions.
    const ScriptingSkeletonBone back = SkeletonBoneToScripting(native);
    const auto& backAsScript = *reinterpret_cast<const ZelvoEngine::SkeletonBone*>(&back);
    EXPECT_EQ(backAsScript.name->ToUtf8(), "Schulter \xC3\xA4");
    EXPECT_EQ(backAsScript.scale.z, 2.0f);

    ZelvoEngine::HumanBone human;
    // The names go in through the script setters, so this also checks that the setters write to
    // the fields the engine reads.
    human.set_boneName(String::FromUtf8("mixamo:Hips"));
    human.set_humanName(String::FromUtf8("Hips"));
    // 0.25 is exact in binary floating point and passes through unchanged, so plain equality is
    // enough.
    human.limit.axisLength = 0.25f;
    human.limit.useDefaultValues = 0;
    const HumanBone nativeHuman = HumanBoneFromScripting(*reinterpret_cast<const ScriptingHumanBone*>(&human));
    EXPECT_EQ(nativeHuman.boneName, "mixamo:Hips");
    EXPECT_EQ(nativeHuman.humanName, "Hips");
    EXPECT_EQ(nativeHuman.limit.axisLength, 0.25f);
    EXPECT_EQ(nativeHuman.limit.useDefaultValues, 0);
    const ScriptingHumanBone humanBack = HumanBoneToScripting(nativeHuman);
    EXPECT_EQ(reinterpret_cast<const ZelvoEngine::HumanBone*>(&humanBack)->get_humanName()->ToUtf8(), "Hips");

    // A name that was never set must arrive as an empty native string instead of failing in the
    // conversion.
    ZelvoEngine::HumanBone unnamed;
    EXPECT_EQ(HumanBoneFromScripting(*reinterpret_cast<const ScriptingHumanBone*>(&unnamed)).boneName, "");
}
}  // namespace
