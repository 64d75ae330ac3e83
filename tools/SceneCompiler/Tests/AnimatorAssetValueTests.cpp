// The description's animator asset forms: compiled assets load as the fixture builders made
// them, a controller's clips are the entries it names, and malformed forms name their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/AnimatorAssetValue.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace animatorassetvaluetests
{
using namespace animatorbuilders;

// Local IDs follow the order of the objects: wave 1, idle 2, avatar 3, controller 4.
const char* const kAssets = R"({"mainData": {"objects": [
  {"class": "AnimationClip", "id": "wave", "animatorClip": {"name": "Wave", "stopTime": 1, "loopTime": true,
    "curves": [{"path": "Arm", "kind": "position", "keys": [[0, 0, 0, 0], [0.5, 0, 2, 0], [1, 0, 0, 0]]},
               {"kind": "float", "attribute": "Reach", "classID": 95, "keys": [[0, 0], [1, 1]]}]}},
  {"class": "AnimationClip", "id": "idle", "animatorClip": {"name": "Idle", "stopTime": 2,
    "curves": [{"path": "Arm", "kind": "rotation", "keys": [[0, 0, 0, 0, 1], [2, 0, 0, 1, 0]]}]}},
  {"class": "Avatar", "id": "avatar", "avatar": {"bones": [{"name": "Root"},
    {"name": "Arm", "parent": 0, "position": [1, 2, 3]}]}},
  {"class": "AnimatorController", "id": "controller", "animatorController": {"name": "Waving",
    "parameters": [{"name": "Wave", "type": "trigger"}, {"name": "Reach", "type": "float", "value": 0.5}],
    "stateMachines": [{"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "motions": [{"clip": "idle"}],
       "transitions": [{"to": "Wave", "duration": 0.25, "conditions": [{"mode": "if", "parameter": "Wave"}]}]},
      {"name": "Wave", "motions": [{"clip": "wave"}]}]}],
    "layers": [{"stateMachine": 0}, {"stateMachine": 0, "blending": "additive", "weight": 0.5}]}}
]}})";

// The object's serialized form, which lets the tests compare whole objects without reading their
// fields one by one.
std::vector<uint8_t> StoredBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteObjectToVector(object, bytes, 0));
    return bytes;
}

// Gives each test the scene classes and a directory of its own to compile into, and loads objects
// back from there through the persistent manager.
class AnimatorAssetValueTest : public ::testing::Test
{
protected:
    AnimatorAssetValueTest() { scenecompilertest::StartSceneClasses(); }
    ~AnimatorAssetValueTest() override
    {
        // Objects go before the manager that loaded them. A test that loads nothing has no
        // manager, hence the check. m_Directory is destroyed after this body, when the manager and
        // the working directory no longer refer to it.
        scenecompilertest::DeleteAllObjects();
        if (GetPersistentManager() != nullptr)
            DestroyPersistentManager();
        ResetWorkingDirectory();
    }

    template <class T>
    T* Load(int32_t localID)
    {
        // The manager is made at the first load, so a test has to compile its scene before calling
        // this. The working directory is set first because "mainData" is a relative path.
        if (GetPersistentManager() == nullptr)
        {
            SetWorkingDirectory(m_Directory.Path());
            CreatePersistentManager();
        }
        Object* object =
            LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", localID));
        EXPECT_TRUE(object != nullptr && object->IsDerivedFrom(T::kClassID)) << localID;
        // The class is checked again before the cast: EXPECT_TRUE records a failure but lets the
        // function go on. A missing object or one of another class gives null, which the tests
        // check before using it.
        return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
    }

    testsupport::TempDirectory m_Directory;
};

// Parses the text and returns the message that resolving its animator forms gives. The text must
// be valid JSON, as a parse failure is reported as a failure of the test itself.
std::string ResolveError(const std::string& text)
{
    SceneValue root;
    std::string error;
    EXPECT_TRUE(ParseSceneValue(text, "scene.json", root, error)) << error;
    EXPECT_FALSE(ResolveAnimatorAssets(root, "scene.json", error));
    return error;
}

// A main data folder with one object entry.
std::string WithEntry(const std::string& entry)
{
    return "{\"mainData\": {\"objects\": [\n" + entry + "]}}";
}
}  // namespace animatorassetvaluetests

using namespace animatorassetvaluetests;

// Compiles kAssets, then makes the same clips and avatar directly with the builders and compares
// the stored bytes. The controller refers to other entries, so its contents are checked part by
// part instead.
TEST_F(AnimatorAssetValueTest, CompiledAssetsLoadAsTheBuildersMadeThem)
{
    std::string error;
    ASSERT_TRUE(CompileScene(kAssets, "scene.json", m_Directory.Path(), error)) << error;

    // The clips and the avatar hold nothing the folder must resolve: their stored bytes are the builders'.
    ClipDesc wave;
    wave.name = "Wave";
    wave.loopTime = true;
    // The curves stand in the same order as in kAssets, since the comparison covers the stored
    // bytes as a whole.
    wave.curves = {VectorCurveDesc("Arm", kPositionCurve, {{0, 0, 0, 0}, {0.5f, 0, 2, 0}, {1, 0, 0, 0}}),
                   FloatCurveDesc("Reach", {{0, 0}, {1, 1}})};
    ClipDesc idle;
    idle.name = "Idle";
    idle.stopTime = 2;
    idle.curves = {RotationCurveDesc("Arm", {{0, 0, 0, 0, 1}, {2, 0, 0, 1, 0}})};
    AvatarDesc avatar;
    BoneDesc arm;
    arm.name = "Arm";
    // Parents are indexes into the bone list, so 0 is Root, which comes first in the list below.
    arm.parent = 0;
    arm.local.t = {1, 2, 3, 0};
    avatar.bones = {BoneDesc{"Root"}, arm};
    AnimationClip& builtWave = NewAnimatorClip(wave);
    AnimationClip& builtIdle = NewAnimatorClip(idle);
    Avatar& builtAvatar = NewAvatar(avatar);

    // The numbers are the local IDs that follow from the order of the objects in kAssets; moving
    // an entry there means changing them here.
    AnimationClip* loadedWave = Load<AnimationClip>(1);
    AnimationClip* loadedIdle = Load<AnimationClip>(2);
    Avatar* loadedAvatar = Load<Avatar>(3);
    // This has to be an ASSERT, because the pointers are dereferenced in the lines that follow.
    ASSERT_TRUE(loadedWave != nullptr && loadedIdle != nullptr && loadedAvatar != nullptr);
    EXPECT_EQ(StoredBytes(*loadedWave), StoredBytes(builtWave));
    EXPECT_EQ(StoredBytes(*loadedIdle), StoredBytes(builtIdle));
    EXPECT_EQ(StoredBytes(*loadedAvatar), StoredBytes(builtAvatar));

    // The controller's clips are the entries its motions name, in the order they were first named.
    AnimatorController* controller = Load<AnimatorController>(4);
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Waving");
    // Idle comes first although wave is the earlier entry in the file: the state Idle is listed
    // before the state Wave, and its motion names its clip first.
    EXPECT_EQ(controller->GetAnimationClips(),
              (std::vector<int32_t>{loadedIdle->GetInstanceID(), loadedWave->GetInstanceID()}));
    const stridon::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    // Both layers name state machine 0, so there are two layers here but a single state machine
    // below.
    ASSERT_EQ(constant->m_LayerArray.size(), 2u);
    EXPECT_EQ(constant->m_LayerArray[1]->m_LayerBlendingMode, 1u) << "the second layer adds";
    // Of the two parameters, Reach is the float; the trigger Wave must not take a place among the
    // float values.
    ASSERT_EQ(constant->m_DefaultValues->m_FloatValues.size(), 1u);
    EXPECT_FLOAT_EQ(constant->m_DefaultValues->m_FloatValues[0], 0.5f) << "the default of Reach";
    ASSERT_EQ(constant->m_StateMachineArray.size(), 1u);
    const stridon::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantArray.size(), 2u);
    // A state's path is its machine's name and its own, joined by a dot.
    EXPECT_EQ(controller->StringFromID(machine.m_StateConstantArray[1]->m_PathID), "Base Layer.Wave");
    // Idle has the one transition, to Wave, with the duration 0.25 checked below.
    ASSERT_EQ(machine.m_StateConstantArray[0]->m_TransitionConstantArray.size(), 1u);
    EXPECT_FLOAT_EQ(machine.m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_TransitionDuration, 0.25f);
}

// The same comparison for a humanoid avatar and a clip with human curves, where the description
// gives value numbers and the builders take a transform and a muscle index.
TEST_F(AnimatorAssetValueTest, HumanoidAvatarsAndMuscleClipsLoadAsTheBuildersMadeThem)
{
    const char* const text = R"({"mainData": {"objects": [
      {"class": "Avatar", "id": "figure", "avatar": {"humanoid": true}},
      {"class": "AnimationClip", "id": "walk", "animatorClip": {"name": "Walk", "stopTime": 1, "loopTime": true,
        "keepOriginalPositionY": true, "orientationOffsetY": 90, "level": 0.1, "loopBlendOrientation": true,
        "curves": [{"kind": "humanTransform", "value": 0, "keys": [[0, 0, 0, 0, 0, 0, 0, 1], [1, 1, 0, 0, 0, 0, 0, 1]]},
                   {"kind": "human", "value": 42, "keys": [[0, 0], [1, 0.5]]}]}}
    ]}})";
    std::string error;
    ASSERT_TRUE(CompileScene(text, "scene.json", m_Directory.Path(), error)) << error;

    ClipDesc walk;
    walk.name = "Walk";
    walk.loopTime = true;
    walk.keepOriginalPositionY = true;
    walk.orientationOffsetY = 90;
    walk.level = 0.1f;
    walk.loopBlendOrientation = true;
    // A key is a time followed by seven values, eight numbers in all. This transform matches the
    // description's "humanTransform" at value 0.
    walk.curves = HumanTransformCurves(kMotionTransform, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 0, 1}});
    // Muscle 0 here and "value": 42 in the description have to mean the same curve for the bytes
    // to agree. It is added after the transform's curves to keep the description's order.
    walk.curves.push_back(MuscleCurveDesc(0, {{0, 0}, {1, 0.5f}}));
    Avatar& builtFigure = NewAvatar(SyntheticHumanoid());
    AnimationClip& builtWalk = NewAnimatorClip(walk);

    // Local IDs again follow the order of the entries: the avatar is 1 and the clip is 2.
    Avatar* figure = Load<Avatar>(1);
    AnimationClip* loadedWalk = Load<AnimationClip>(2);
    ASSERT_TRUE(figure != nullptr && loadedWalk != nullptr);
    EXPECT_EQ(StoredBytes(*figure), StoredBytes(builtFigure));
    EXPECT_EQ(StoredBytes(*loadedWalk), StoredBytes(builtWalk));
}

// The form is well made and its clip name is a plain string, but no entry has that ID. The whole
// compiler is run, and its message has to contain the missing name.
TEST_F(AnimatorAssetValueTest, AControllerNamingAnUnknownClipIsRefusedByTheCompiler)
{
    std::string error;
    const std::string text = WithEntry(R"({"class": "AnimatorController", "animatorController": {
        "stateMachines": [{"name": "Base", "states": [{"name": "A", "motions": [{"clip": "missing"}]}]}],
        "layers": [{"stateMachine": 0}]}})");
    EXPECT_FALSE(CompileScene(text, "scene.json", m_Directory.File("out"), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// Goes through forms that must be refused while they are resolved, before anything is compiled or
// loaded. It needs no directory or manager, so it does without the fixture and starts the scene
// classes itself.
TEST(AnimatorAssetValueForms, MalformedFormsNameTheirLine)
{
    scenecompilertest::StartSceneClasses();
    // One malformed entry and a part of the message it must give.
    struct Case
    {
        const char* entry;
        const char* message;
    };
    // Some cases sit right at a limit. The second bone has index 1, so its parent may be -1 or 0,
    // and 1 would be the bone itself. Values end at 133, so 134 is the first one refused. A
    // transform takes seven values in a row: from 130 it would run to 136, past that end.
    const Case cases[] = {
        {R"({"class": "AnimationClip", "animatorClip": {"curvs": []}})",
         "scene.json:2: animator clip: unknown key \"curvs\""},
        {R"({"class": "AnimationClip", "animatorClip": {"curves": [{"path": "A", "kind": "position",
             "keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]}})",
         "key times must rise"},
        {R"({"class": "AnimationClip", "animatorClip": {}, "fields": {}})", "has no \"fields\""},
        {R"({"class": "Avatar", "avatar": {"bones": [{"name": "Root"}, {"name": "Arm", "parent": 1}]}})",
         "\"parent\": expected an integer from -1 to 0"},
        {R"({"class": "AnimatorController", "animatorController": {"stateMachines": [{"name": "Base",
             "states": [{"name": "A", "transitions": [{"to": "Nowhere"}]}]}], "layers": [{"stateMachine": 0}]}})",
         "animator controller: no state Nowhere"},
        {R"({"class": "AnimatorController", "animatorController": {"stateMachines": [{"name": "Base",
             "states": [{"name": "A", "motions": [{"blend": "1d"}]}]}], "layers": [{"stateMachine": 0}]}})",
         "a motion plays a clip or blends children"},
        {R"({"class": "Avatar", "avatar": {"humanoid": true, "bones": [{"name": "Root"}]}})",
         "a humanoid avatar has the synthetic figure's bones"},
        {R"({"class": "AnimationClip", "animatorClip": {"curves": [{"kind": "human", "keys": [[0, 1]]}]}})",
         "they need it"},
        {R"({"class": "AnimationClip", "animatorClip": {"curves": [{"kind": "float", "value": 3, "keys": [[0, 1]]}]}})",
         "\"value\" goes with the kinds"},
        {R"({"class": "AnimationClip", "animatorClip": {"curves": [{"kind": "human", "value": 134, "keys": [[0, 1]]}]}})",
         "\"value\": expected an integer from 0 to 133"},
        {R"({"class": "AnimationClip", "animatorClip": {"curves": [{"kind": "humanTransform", "value": 130,
             "keys": [[0, 0, 0, 0, 0, 0, 0, 1]]}]}})",
         "seven values"},
    };
    for (const Case& bad : cases)
    {
        const std::string error = ResolveError(WithEntry(bad.entry));
        // A part of the message is enough, so most cases do not fix its full wording; the first
        // case also fixes the line number.
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.entry << "\n" << error;
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // that the message begins with the source name.
        EXPECT_EQ(error.rfind("scene.json:", 0), 0u) << error;
    }
}
