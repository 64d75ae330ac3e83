/*
 * Compiles scene descriptions into a temporary folder and checks the result by loading the objects
 * through the persistent manager or by comparing file bytes. The fixture creates the manager at
 * the first load, with the compiled folder as working directory, so a test compiles first and
 * loads afterwards. Besides fields, references and hierarchy, the tests cover what the compiler
 * adds by itself: missing managers, canvas shaders, light volumes and the spot cookie. Others
 * check the error messages and that a failed write leaves the old output untouched.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/FolderWatch.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace scenecompilertests_detail
{
// Local IDs follow description order: managers, then each game object before its components and children.
const char* const kScene = R"({
  "mainData": {
    "name": "Menu",
    "objects": [
      {"class": "BuildSettings"},
      {"class": "TimeManager", "fields": {"Fixed Timestep": 0.01}},
      {"class": "InputManager", "fields": {"m_Axes": [
        {"m_Name": "Fire", "positiveButton": "space", "altNegativeButton": "mouse 1", "gravity": 1000,
         "sensitivity": 2.5, "snap": true}
      ]}}
    ],
    "gameObjects": [
      {"name": "Player", "fields": {"m_Layer": 8}, "components": [
         {"class": "Transform", "fields": {"m_LocalPosition": {"x": 1, "y": 2, "z": 3}}}
       ],
       "children": [
         {"name": "Hand", "components": [{"class": "Transform", "fields": {"m_LocalScale": [2, 2, 2]}}]},
         {"name": "Foot", "fields": {"m_IsActive": false}}
       ]}
    ],
    "resources": {"resS": {"text": "streamed"}, "res": "0001ff"}
  },
  "levels": [
    {"name": "Arena", "objects": [
      {"class": "SceneTestAsset", "id": "arena", "fields": {"m_Target": {"ref": "shared"}}}
    ]}
  ],
  "sharedAssets": [
    {},
    {"objects": [
      {"class": "SceneTestAsset", "id": "shared", "localID": 5, "fields": {
        "m_Number": -40, "m_Ratio": 0.25, "m_Flag": false, "m_Big": -5000000000, "m_Small": 65535,
        "m_Label": "shared asset", "m_Values": [], "m_Bytes": "c0ffee",
        "m_Points": [{"x": 1, "y": 2, "tag": "a"}, {"tag": "b"}],
        "m_Target": {"ref": "arena"}}}
    ]}
  ]
})";

// Holds the folder and the loading helpers. Loaded objects, the manager and the working directory
// outlast a test unless they are cleared, so the destructor undoes all three.
class SceneCompilerTest : public ::testing::Test
{
protected:
    SceneCompilerTest() { scenecompilertest::StartSceneClasses(); }
    ~SceneCompilerTest() override
    {
        scenecompilertest::DeleteAllObjects();
        // Tests that never load anything have no manager to destroy.
        if (GetPersistentManager() != nullptr)
            DestroyPersistentManager();
        ResetWorkingDirectory();
    }

    void Compile(const std::string& text, const std::string& folder)
    {
        std::string error;
        // An ASSERT leaves this helper only, not the test that called it; the test is marked as
        // failed and goes on.
        ASSERT_TRUE(CompileScene(text, "scene.json", folder, error)) << error;
    }

    // Loads from the compiled folder through the persistent manager.
    template <class T>
    T* Load(const std::string& file, int32_t localID)
    {
        // Created on first use and kept for the rest of the test. File names are therefore
        // relative to m_Directory, also when a test compiled into a subfolder.
        if (GetPersistentManager() == nullptr)
        {
            SetWorkingDirectory(m_Directory.Path());
            CreatePersistentManager();
        }
        // The manager maps the file and the local ID to an instance ID, and loading goes by that
        // ID.
        int32_t instanceID = GetPersistentManager()->InstanceIDForPathAndLocalID(file, localID);
        Object* object = LoadObjectByInstanceID(instanceID);
        // A missing object gives a null result after the failure is noted, so callers assert on
        // the pointer before they use it.
        EXPECT_NE(object, nullptr) << file << " " << localID;
        // The null test comes first, so a missing object is reported once and not dereferenced.
        EXPECT_TRUE(object == nullptr || object->IsDerivedFrom(T::kClassID)) << file << " " << localID;
        return static_cast<T*>(object);
    }

    std::string ReadFile(const std::string& name)
    {
        std::string bytes;
        EXPECT_TRUE(testsupport::ReadFileBytes(m_Directory.File(name), bytes)) << name;
        return bytes;
    }

    testsupport::TempDirectory m_Directory;
};

// Returns the message of a compile that must fail. If it succeeds, the test fails here and the
// returned text is whatever the compiler left in it.
std::string CompileError(const std::string& text, const std::string& folder)
{
    std::string error;
    EXPECT_FALSE(CompileScene(text, "scene.json", folder, error));
    return error;
}
}  // namespace scenecompilertests_detail

using namespace scenecompilertests_detail;

TEST_F(SceneCompilerTest, ManagersLoadWithTheGivenFieldsAndTheLevelList)
{
    Compile(kScene, m_Directory.Path());
    // The three managers come first in the description and have no local IDs of their own, so they
    // are numbered 1, 2 and 3.
    BuildSettings* build = Load<BuildSettings>("mainData", 1);
    ASSERT_NE(build, nullptr);
    // The description gives BuildSettings no fields. The list is gathered from the names of the
    // main data and the levels, with the main data first.
    EXPECT_EQ(build->levels, (std::vector<std::string>{"Menu", "Arena"}));
    TimeManager* time = Load<TimeManager>("mainData", 2);
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.01f);
    // Fields left out keep the values of a manager made from code.
    EXPECT_FLOAT_EQ(time->GetTimeScale(), 1.0f);
    InputManager* input = Load<InputManager>("mainData", 3);
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GetAxes().size(), 1u);
    const InputAxis& axis = input->GetAxes()[0];
    EXPECT_EQ(axis.m_Name, "Fire");
    // Buttons are described by name and stored as numbers: "space" becomes 32 and "mouse 1"
    // becomes 324. A button left out stays 0.
    EXPECT_EQ(axis.positiveButton, 32);
    EXPECT_EQ(axis.altNegativeButton, 324);
    EXPECT_EQ(axis.negativeButton, 0);
    EXPECT_EQ(axis.gravity, 1000.0f);
    EXPECT_EQ(axis.sensitivity, 2.5f);
    // List elements start from zero values.
    EXPECT_EQ(axis.dead, 0.0f);
    EXPECT_TRUE(axis.snap);
}

TEST_F(SceneCompilerTest, EveryGlobalManagerTheDescriptionLeavesOutIsWrittenAsMadeFromCode)
{
    // The player would otherwise make each missing one from code and say so at start.
    Compile(R"({"mainData": {"objects": [{"class": "TimeManager", "fields": {"Fixed Timestep": 0.01}}]}})",
            m_Directory.Path());
    // Managers added by the compiler take local IDs from 2147470000 upwards, offset by their index
    // in the manager context. That keeps them clear of the low numbers, which belong to the
    // described objects.
    InputManager* input = Load<InputManager>("mainData", 2147470000 + ManagerContext::kInputManager);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->GetAxes().empty()) << "the default axes of a manager made from code";
    EXPECT_NE(Load<BuildSettings>("mainData", 2147470000 + ManagerContext::kBuildSettings), nullptr);
    // The added managers do not shift the numbering: the single described object is still local ID
    // 1 and keeps its own time step.
    TimeManager* time = Load<TimeManager>("mainData", 1);
    ASSERT_NE(time, nullptr) << "the given one keeps its place";
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.01f);
}

TEST_F(SceneCompilerTest, GameObjectsLoadWithTheirComponentsAndHierarchy)
{
    Compile(kScene, m_Directory.Path());
    // The managers have taken 1 to 3, so the first game object is number 4.
    GameObject* player = Load<GameObject>("mainData", 4);
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetName(), "Player");
    EXPECT_EQ(player->GetLayer(), 8u);
    EXPECT_TRUE(player->IsActive());
    // The listed transform is the only component; the compiler must not add a default one beside
    // it.
    ASSERT_EQ(player->GetComponentCount(), 1);
    auto* transform = static_cast<Transform*>(player->QueryTransform());
    ASSERT_NE(transform, nullptr);
    // The link is checked from both ends: the game object finds its transform, and the transform
    // points back to the same game object.
    EXPECT_EQ(&transform->GetGameObject(), player);
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(1, 2, 3));
    // Only the position was given, so the scale must be the default 1 and not 0.
    EXPECT_EQ(transform->GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(transform->GetParent(), nullptr);
    ASSERT_EQ(transform->GetChildCount(), 2);

    // Children are expected in the order of the description, Hand before Foot.
    Transform* hand = transform->GetChild(0);
    ASSERT_NE(hand, nullptr);
    EXPECT_STREQ(hand->GetGameObject().GetName(), "Hand");
    EXPECT_EQ(hand->GetParent(), transform);
    // The scale was given as the list [2, 2, 2], while the player's position was given by the keys
    // x, y and z. Both forms must reach the vector fields.
    EXPECT_EQ(hand->GetLocalScale(), Vector3f(2, 2, 2));
    // A game object without a listed transform gets a default one.
    Transform* foot = transform->GetChild(1);
    ASSERT_NE(foot, nullptr);
    EXPECT_STREQ(foot->GetGameObject().GetName(), "Foot");
    EXPECT_FALSE(foot->GetGameObject().IsActive());
    // The parent link has to be written for the transform the compiler made as well, or the foot
    // would load as a root.
    EXPECT_EQ(foot->GetParent(), transform);
    EXPECT_EQ(foot->GetLocalScale(), Vector3f(1, 1, 1));
}

TEST_F(SceneCompilerTest, FieldsOfEveryKindAndReferencesAcrossFiles)
{
    Compile(kScene, m_Directory.Path());
    // The first level is written to level0, and its only described object has local ID 1.
    SceneTestAsset* arena = Load<SceneTestAsset>("level0", 1);
    ASSERT_NE(arena, nullptr);
    // Nothing given: the class's own values.
    EXPECT_EQ(arena->m_Number, 7);
    EXPECT_EQ(arena->m_Label, "start");
    EXPECT_EQ(arena->m_Values, (std::vector<float>{1.0f, 2.0f}));

    // The reference leads from level0 into sharedassets1.assets, so following it also tests the
    // link between the two files.
    SceneTestAsset* shared = static_cast<SceneTestAsset*>(ResolveInstanceID(arena->m_Target));
    ASSERT_NE(shared, nullptr);
    // The object is found under the local ID 5 that the description asked for, although it is the
    // first one in its file.
    EXPECT_EQ(shared->GetInstanceID(), GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets1.assets", 5));
    EXPECT_EQ(shared->m_Number, -40);
    EXPECT_EQ(shared->m_Ratio, 0.25f);
    EXPECT_FALSE(shared->m_Flag);
    // The value does not fit 32 bits, so a field cut to that width would show here. 65535 below is
    // the largest value of its 16-bit field.
    EXPECT_EQ(shared->m_Big, -5000000000);
    EXPECT_EQ(shared->m_Small, 65535);
    EXPECT_EQ(shared->m_Label, "shared asset");
    // An empty list that is given replaces the default of two values; it is not treated as a field
    // left out.
    EXPECT_TRUE(shared->m_Values.empty());
    EXPECT_EQ(shared->m_Bytes, (std::vector<uint8_t>{0xc0, 0xff, 0xee}));
    ASSERT_EQ(shared->m_Points.size(), 2u);
    EXPECT_EQ(shared->m_Points[0].x, 1.0f);
    EXPECT_EQ(shared->m_Points[0].y, 2.0f);
    EXPECT_EQ(shared->m_Points[0].tag, "a");
    // The second point gives a tag only, so its x starts from zero.
    EXPECT_EQ(shared->m_Points[1].x, 0.0f);
    EXPECT_EQ(shared->m_Points[1].tag, "b");
    // The two objects refer to each other across files, so the compiler cannot rely on a target
    // having been handled before the object that names it.
    EXPECT_EQ(shared->m_Target, arena->GetInstanceID());
}

TEST_F(SceneCompilerTest, EveryLevelGetsItsFilesAndResourcesSitBesideTheirFile)
{
    Compile(kScene, m_Directory.Path());
    // The first entry of "sharedAssets" is an empty object, and its file is written all the same.
    for (const char* name : {"mainData", "level0", "sharedassets0.assets", "sharedassets1.assets"})
        EXPECT_FALSE(ReadFile(name).empty()) << name;
    EXPECT_EQ(ReadFile("mainData.resS"), "streamed");
    // The length is given because the data starts with a zero byte. The "text" form is stored as
    // it stands, while the plain string "0001ff" is read as hexadecimal.
    EXPECT_EQ(ReadFile("mainData.res"), std::string("\x00\x01\xff", 3));

    // The same description gives the same bytes.
    testsupport::TempDirectory again;
    // Compiled into a second folder, so the comparison also shows that the folder's path does not
    // get into these files.
    Compile(kScene, again.Path());
    for (const char* name : {"mainData", "level0", "sharedassets1.assets"})
    {
        std::string bytes;
        ASSERT_TRUE(testsupport::ReadFileBytes(again.File(name), bytes));
        EXPECT_EQ(bytes, ReadFile(name)) << name;
    }
}

TEST_F(SceneCompilerTest, ErrorsNameTheLineAndTheFieldAndNothingIsWritten)
{
    // Each pair holds a description and a part of the message it must give. A line break stands
    // right before the faulty key or object in many of them, so that the expected line is 2 and
    // not the line where the surrounding object began. Entries without "scene.json:" check the
    // wording alone.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"mainData\": {},\n \"extra\": 1}", "scene.json:2: unknown key \"extra\" in the description"},
        {"{\"levels\": {}}", "scene.json:1: \"levels\" must be a list"},
        {"{\"mainData\": {\"objects\": [\n {\"class\": \"Nothing\"}]}}", "scene.json:2: unknown class 'Nothing'"},
        {"{\"mainData\": {\"objects\": [\n {\"class\": \"GameManager\"}]}}", "scene.json:2: class 'GameManager' is abstract"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"TimeManager\", \"fields\": {\n\"Nope\": 1}}]}}",
         "scene.json:2: field 'Nope' of TimeManager: no such field"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"id\": \"a\", \"fields\": {\n\"m_Number\": \"x\"}}]}}",
         "scene.json:2: field 'm_Number' of SceneTestAsset 'a': expected an integer, found a string"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Number\": 1.5}}]}}",
         "scene.json:1: field 'm_Number' of SceneTestAsset: expected an integer, found a number"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Small\": 65536}}]}}",
         "field 'm_Small' of SceneTestAsset: the value does not fit a field of type 'UInt16'"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Flag\": 1}}]}}",
         "field 'm_Flag' of SceneTestAsset: expected true or false, found an integer"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Values\": 3}}]}}",
         "field 'm_Values' of SceneTestAsset: expected a list, found an integer"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Points\": [{},\n{\"x\": true}]}}]}}",
         "scene.json:2: field 'm_Points[1].x' of SceneTestAsset: expected a number, found true or false"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Bytes\": \"0g\"}}]}}",
         "field 'm_Bytes' of SceneTestAsset: '0g' is not a hexadecimal byte"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Target\": {\"ref\": \"none\"}}}]}}",
         "field 'm_Target' of SceneTestAsset: no object has the id 'none'"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"SceneTestAsset\", \"fields\": {\"m_Target\": 12}}]}}",
         "field 'm_Target' of SceneTestAsset: expected a reference"},
        {"{\"mainData\": {\"gameObjects\": [{\"components\": [{\"class\": \"Transform\", \"fields\": {\n"
         "\"m_LocalPosition\": [1, 2]}}]}]}}",
         "scene.json:2: field 'm_LocalPosition' of Transform: expected 3 values in field order, found 2"},
        {"{\"mainData\": {\"gameObjects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Transform\", \"fields\": {\n"
         "\"m_Father\": null}}]}]}}",
         "scene.json:2: field 'm_Father' of Transform of 'A' is filled in by the compiler"},
        {"{\"mainData\": {\"gameObjects\": [{\"components\": [\n{\"class\": \"TimeManager\"}]}]}}",
         "scene.json:2: TimeManager is not a component"},
        {"{\"mainData\": {\"gameObjects\": [{\"components\": [{\"class\": \"Transform\"},\n{\"class\": \"Transform\"}]}]}}",
         "scene.json:2: a game object has one transform only"},
        {"{\"mainData\": {\"objects\": [\n{\"class\": \"Transform\"}]}}",
         "scene.json:2: Transform: game objects and their components go under \"gameObjects\""},
        {"{\"mainData\": {\"objects\": [{\"class\": \"TimeManager\", \"id\": \"t\"},\n{\"class\": \"BuildSettings\", \"id\": \"t\"}]}}",
         "scene.json:2: the id 't' is given twice"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"TimeManager\", \"localID\": 3},\n{\"class\": \"BuildSettings\", \"localID\": 3}]}}",
         "scene.json:2: local ID 3 is given twice in mainData"},
        {"{\"mainData\": {\"objects\": [{\"class\": \"TimeManager\", \"localID\": 0}]}}",
         "\"localID\" must be an integer from 1 to 2147483647"},
        {"{\"mainData\": {\"resources\": {\n\"resX\": \"00\"}}}", "scene.json:2: unknown resource side file \"resX\""},
        {"{\"sharedAssets\": [{\"name\": \"x\"}]}", "unknown key \"name\" in sharedassets0.assets"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::string error = CompileError(text, m_Directory.Path());
        // The test looks for a part of the message, so the text around it may change without
        // touching the table.
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error << "\nwanted: " << expected;
    }
    std::string bytes;
    // All cases share one folder, so a single look at the end shows that none of them got as far
    // as writing its main data.
    EXPECT_FALSE(testsupport::ReadFileBytes(m_Directory.File("mainData"), bytes));
}

TEST_F(SceneCompilerTest, GivenLocalIDsStayAndReferencesToOtherFilesNameThem)
{
    // The second object has no local ID. 1 and 2 are both given, the latter by an object further
    // down, so it must get 3. The compiler therefore has to know all given IDs before it hands out
    // its own.
    Compile(R"({
      "mainData": {"objects": [
        {"class": "SceneTestAsset", "localID": 1, "fields": {"m_Number": 1}},
        {"class": "SceneTestAsset", "fields": {"m_Number": 2}},
        {"class": "SceneTestAsset", "localID": 2, "fields": {"m_Target": {"file": "library/extra", "localID": 9}}}
      ]}})",
            m_Directory.Path());
    EXPECT_EQ(Load<SceneTestAsset>("mainData", 1)->m_Number, 1);
    EXPECT_EQ(Load<SceneTestAsset>("mainData", 3)->m_Number, 2);
    SceneTestAsset* pointing = Load<SceneTestAsset>("mainData", 2);
    // No file "library/extra" exists here. A reference by file and local ID is written as it
    // stands, and the test compares the instance ID without loading the target.
    EXPECT_EQ(pointing->m_Target, GetPersistentManager()->InstanceIDForPathAndLocalID("library/extra", 9));
}

TEST_F(SceneCompilerTest, TheFileFormOfTheCompilerReportsAMissingDescription)
{
    std::string error;
    // The folder is still empty, so this is a plain read failure, reported with the name of the
    // file.
    EXPECT_FALSE(CompileSceneFile(m_Directory.File("missing.json"), m_Directory.Path(), error));
    EXPECT_NE(error.find("missing.json could not be read"), std::string::npos) << error;
    ASSERT_TRUE(testsupport::WriteFileText(m_Directory.File("scene.json"), "{\"mainData\": {}}"));
    // Neither "out" nor "data" exists yet, so the compiler has to create the nested output folder
    // itself.
    EXPECT_TRUE(CompileSceneFile(m_Directory.File("scene.json"), m_Directory.File("out/data"), error)) << error;
    std::string bytes;
    EXPECT_TRUE(testsupport::ReadFileBytes(m_Directory.File("out/data/mainData"), bytes));
}

TEST_F(SceneCompilerTest, AWriteThatFailsMidwayLeavesTheFolderAsItWas)
{
    // Builds descriptions that differ in the time step, which changes mainData, and in the
    // streamed text, which sets the content and size of the side file.
    auto description = [](double timestep, const std::string& streamed) {
        return R"({"mainData": {"objects": [{"class": "TimeManager", "fields": {"Fixed Timestep": )" +
               std::to_string(timestep) + R"(}}], "resources": {"resS": {"text": ")" + streamed + R"("}}}})";
    };
    // The output goes into a subfolder so that its neighbours can be listed later, to find
    // anything left over beside it.
    const std::string folder = m_Directory.File("Data");
    Compile(description(0.01, "old"), folder);
    ASSERT_TRUE(testsupport::WriteFileText(folder + "/keep.txt", "kept"));
    auto contents = [&] {
        std::map<std::string, std::string> files;
        // The map entry is made from the file's name before the read, so a file that cannot be
        // read still appears, with empty content, and changes the comparison.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            testsupport::ReadFileBytes(entry.path().string(), files[entry.path().filename().string()]);
        return files;
    };
    const std::map<std::string, std::string> before = contents();

    // The new mainData is small; its side file passes the file-size limit.
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit lowered = limit;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards. 100000 bytes lie below the 200000 of the new side file.
    lowered.rlim_cur = 100000;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the compiler can report.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    std::string error;
    const bool compiled = CompileScene(description(0.02, std::string(200000, 'n')), "scene.json", folder, error);
    // The limit and the signal handler are put back before the result is checked, so a failing
    // check cannot leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(compiled);
    EXPECT_EQ(error, folder + "/mainData.resS could not be written");
    // This compares names and bytes, so neither the new mainData, which fitted the limit, nor a
    // partial side file may have reached the folder.
    EXPECT_EQ(contents(), before);
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(m_Directory.Path()))
        beside.push_back(entry.path().filename().string());
    // The failed compile must also remove whatever it prepared outside the folder.
    EXPECT_EQ(beside, std::vector<std::string>{"Data"});

    // Without the limit the new output takes the folder's place, with the file it did not make, and
    // the name is synced after it is in place.
    testsupport::FolderWatch watch(m_Directory.Path());
    Compile(description(0.02, "new"), folder);
    const std::vector<std::string> events = watch.Events();
    // The second search starts at the move, so an opening of the folder that happened earlier does
    // not count.
    const auto moved = std::find(events.begin(), events.end(), "moved Data");
    EXPECT_NE(moved, events.end()) << testing::PrintToString(events);
    EXPECT_NE(std::find(moved, events.end(), "opened the folder"), events.end()) << testing::PrintToString(events);
    std::map<std::string, std::string> after = contents();
    EXPECT_EQ(after["mainData.resS"], "new");
    // The time step went from 0.01 to 0.02, so equal bytes would mean that the old file was kept.
    EXPECT_NE(after["mainData"], before.at("mainData"));
    EXPECT_EQ(after["keep.txt"], "kept");
    // The same number of files as before: nothing was added, and the foreign file was carried
    // over.
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(SceneCompilerTest, TheCanvasShadersAreAddedToTheMainDataAndItsScriptMapper)
{
    // No mapper given: one is made listing the two shaders.
    Compile(R"({"mainData": {"objects": [{"class": "BuildSettings"}]}})", m_Directory.Path());
    // The mapper made by the compiler has a fixed high local ID, away from those of the described
    // objects.
    ScriptMapper* made = Load<ScriptMapper>("mainData", 2147480000);
    ASSERT_NE(made, nullptr);
    for (const char* name : {"UI/Default", "UI/Default Font"})
    {
        Shader* shader = made->FindShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_STREQ(shader->GetName(), name);
        // The closing quote is part of the search, so the script of "UI/Default Font" would not
        // pass for that of "UI/Default".
        EXPECT_NE(shader->GetScript().find(std::string("Shader \"") + name + "\""), std::string::npos);
    }
    // The description's own objects keep the local IDs they would have had.
    EXPECT_NE(Load<BuildSettings>("mainData", 1), nullptr);
}

TEST_F(SceneCompilerTest, TheLightVolumesGoIntoTheDefaultResourcesBesideTheDescribedObjects)
{
    // The described mesh takes local ID 10213, one of those the light volumes use, to show that
    // the given object wins over the built-in one.
    Compile(R"({"mainData": {"objects": [{"class": "BuildSettings"}]},
        "defaultResources": {"objects": [{"class": "Mesh", "localID": 10213, "fields": {"m_Name": "mine"}}]}})",
            m_Directory.Path());
    struct Case
    {
        int32_t localID;
        const char* name;
        uint32_t vertices;
    };
    // The two spheres must have 42 and 12 vertices, as they are made in code. The described mesh
    // has no geometry, so its count of 0 shows that it was not filled with a light volume.
    for (const Case& c : {Case{10211, "icosphere", 42}, Case{10212, "icosahedron", 12}, Case{10213, "mine", 0}})
    {
        Mesh* mesh = Load<Mesh>("zelvo default resources", c.localID);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_STREQ(mesh->GetName(), c.name);
        EXPECT_EQ(mesh->GetVertexCount(), c.vertices) << c.name;
    }
    // Without default resources nothing is added.
    Compile(R"({"mainData": {"objects": [{"class": "BuildSettings"}]}})", m_Directory.Path() + "/other");
    // The second compile goes into a subfolder of its own, because the first one has already
    // written default resources to the main folder.
    EXPECT_FALSE(std::filesystem::exists(m_Directory.Path() + "/other/zelvo default resources"));
}

TEST_F(SceneCompilerTest, TheSpotCookieIsASoftRoundFalloffInTheDefaultResources)
{
    // An empty object list is enough: it is the presence of "defaultResources" that makes the
    // compiler write the file and add the cookie.
    Compile(R"({"mainData": {"objects": [{"class": "BuildSettings"}]}, "defaultResources": {"objects": []}})",
            m_Directory.Path());
    Texture2D* cookie = Load<Texture2D>("zelvo default resources", 10001);
    ASSERT_NE(cookie, nullptr);
    EXPECT_STREQ(cookie->GetName(), "Soft.psd");
    EXPECT_EQ(cookie->GetTextureFormat(), 1) << "alpha only";
    EXPECT_EQ(cookie->GetWrapMode(), 1) << "clamped, so nothing outside the cone is lit";
    const int size = cookie->GetDataWidth();
    ASSERT_EQ(size, 32);
    ASSERT_EQ(cookie->GetDataHeight(), size);
    // At one byte per pixel the 32 x 32 image needs 1024 bytes. This is asserted so that the
    // lookups below stay inside the data.
    ASSERT_GE(cookie->GetRawImageDataSize(), size_t(size * size));
    const uint8_t* alpha = cookie->GetRawImageData();
    // The rows lie one after another, so a pixel's index is y * 32 + x.
    auto at = [&](int x, int y) { return int(alpha[y * size + x]); };
    // With an even size there is no single centre pixel. The centre falls between 15 and 16, so
    // the four pixels around it are checked.
    const int middle = size / 2;
    for (const auto& [x, y] : {std::pair{middle - 1, middle - 1}, std::pair{middle, middle - 1},
                               std::pair{middle - 1, middle}, std::pair{middle, middle}})
        EXPECT_GE(at(x, y), 250) << "the centre is lit fully";
    // The four corners lie outside the circle, and the last two points are where the rim meets the
    // left and the bottom or top edge.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1},
                               std::pair{size - 1, size - 1}, std::pair{0, middle}, std::pair{middle, size - 1}})
        EXPECT_LE(at(x, y), 1) << "dark at the rim and outside the circle: " << x << ", " << y;
    // Runs from 16 to 30, so that x + 1 reaches the last column, 31, and no further.
    for (int x = middle; x + 1 < size; ++x)
    {
        EXPECT_GE(at(x, middle), at(x + 1, middle)) << "falls off outward, x " << x;
        // The mirror image of x is 31 - x, so 16 is compared with 15 and 30 with 1. The check
        // below swaps the axes to compare the row with the column.
        EXPECT_EQ(at(x, middle), at(size - 1 - x, middle)) << "round, x " << x;
        EXPECT_EQ(at(x, middle), at(middle, x)) << "round, x " << x;
    }
    // Pixel 24 lies halfway between the centre and the rim. A hard disc would give about 0 or 255
    // there, while a soft one has to stay between 32 and 224.
    EXPECT_GT(at(middle + middle / 2, middle), 32) << "soft, not a hard disc";
    EXPECT_LT(at(middle + middle / 2, middle), 224) << "soft, not a hard disc";

    // A texture described at its local ID is kept.
    Compile(R"({"mainData": {"objects": [{"class": "BuildSettings"}]}, "defaultResources": {"objects": [
        {"class": "Texture2D", "localID": 10001, "fields": {"m_Name": "mine"}}]}})",
            m_Directory.Path() + "/given");
    // The manager still works from m_Directory, so the subfolder in the name selects the second
    // file and not the one loaded above.
    Texture2D* given = Load<Texture2D>("given/zelvo default resources", 10001);
    ASSERT_NE(given, nullptr);
    EXPECT_STREQ(given->GetName(), "mine");
}

TEST_F(SceneCompilerTest, AGivenScriptMapperKeepsItsShaderAndGainsTheOneItLacks)
{
    // The mapper lists the shader "Mine" under the name "UI/Default". The two names differ on
    // purpose, so the lookup shows which shader was kept.
    Compile(R"({"mainData": {"objects": [
        {"class": "Shader", "id": "mine", "fields": {"m_Script": "Shader \"Mine\" { SubShader { Pass { } } }"}},
        {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
            {"first": {"ref": "mine"}, "second": "UI/Default"}]}}}]}})",
            m_Directory.Path());
    // The shader is described first and takes local ID 1, so the mapper has 2.
    ScriptMapper* given = Load<ScriptMapper>("mainData", 2);
    ASSERT_NE(given, nullptr);
    // The given entry stays even though the shader's own name is another one: the compiler goes by
    // the name in the mapper.
    Shader* mine = given->FindShader("UI/Default");
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->GetName(), "Mine");
    // The name missing from the list is added with the built-in shader, without disturbing the
    // given entry.
    Shader* font = given->FindShader("UI/Default Font");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "UI/Default Font");
}

TEST_F(SceneCompilerTest, AMeshFilterWrittenUnderItsFormerMeshFieldNameLoadsItsMesh)
{
    // The same level described with the field's old name and with its own: both files load the
    // mesh into the filter, byte for byte alike.
    auto describe = [](const char* field) {
        // The field's name is spliced in as a key, so the descriptions differ in that one word.
        return std::string(R"({"mainData": {"name": "Main", "objects": [{"class": "BuildSettings"}]},
            "levels": [{"name": "Yard", "objects": [{"class": "Mesh", "id": "rock", "fields": {"m_Name": "rock"}}],
              "gameObjects": [{"name": "Rock", "components": [
                {"class": "MeshFilter", "fields": {")") + field + R"(": {"ref": "rock"}}}]}]}]})";
    };
    testsupport::TempDirectory current;
    Compile(describe("m_Mesh"), current.Path());
    Compile(describe("m_LodMesh"), m_Directory.Path());
    // The lambda is called on the spot to read the file from the other folder, which ReadFile
    // cannot reach.
    EXPECT_EQ(ReadFile("level0"), [&] {
        std::string bytes;
        EXPECT_TRUE(testsupport::ReadFileBytes(current.File("level0"), bytes));
        return bytes;
    }());

    // The mesh comes first in the level and has local ID 1, so the game object has 2. Loading goes
    // to m_Directory, the folder compiled with the old field name.
    GameObject* rock = Load<GameObject>("level0", 2);
    ASSERT_NE(rock, nullptr);
    auto* filter = static_cast<MeshFilter*>(rock->QueryComponentExactClass(kMeshFilterClassID));
    ASSERT_NE(filter, nullptr);
    Mesh* mesh = filter->GetSharedMeshPPtr();
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "rock");

    // A name that was never the field's is still refused.
    EXPECT_NE(CompileError(describe("m_Meshes"), current.Path()).find("m_Meshes"), std::string::npos);
}
