// The description's level scene form: the same bytes as the test writer's, and errors with lines.
#include <gtest/gtest.h>

#include "tools/Writers/LevelScenes/LevelSceneWriter.h"
#include "tools/SceneCompiler/LevelSceneValue.h"

// The whole file in a namespace of its own: compiled in one unit with the next test file, its
// helpers stay out of that file's way.
namespace levelscenevaluetestfile {

namespace levelscenevaluetests
{
// Parsing is expected to succeed in each test here, so a false result stands for a refusal by
// ResolveLevelScenes. That call changes the value tree in place, and root is what the caller
// inspects afterwards.
bool Resolve(const std::string& text, SceneValue& root, std::string& error)
{
    EXPECT_TRUE(ParseSceneValue(text, "level.json", root, error)) << error;
    return ResolveLevelScenes(root, "level.json", error);
}
}  // namespace levelscenevaluetests

using namespace levelscenevaluetests;

TEST(LevelSceneValueTest, ALevelSceneBecomesTheWritersBytesInPlace)
{
    // The scene covers a node with terrain, one with a description, an empty group with a child
    // count of its own and a node that names its extra kind outright.
    const std::string text = R"({"m_Name": "scene", "m_Script": {"levelScene": {"roots": [
        {"name": "Root", "position": [1, 2, 3], "children": [
            {"name": "Ground", "prefab": 1, "terrain": {
                "fillOffset": [1, 2], "fill": {"vertices": [[0, 0], [0, 2], [4, 2]], "indices": [0, 1, 2]},
                "fillColour": 4286595136, "fillTexture": 3, "edge": {"vertices": [[0, 0], [0, 1]], "indices": []},
                "layers": [{"texture": 2, "tiling": [2, 3], "flag": true, "value": 0.5}],
                "image": "89504e", "collider": false}},
            {"name": "Sign", "prefab": 0, "position": [5, 0, 0], "rotation": [0, 0, 90], "scale": [2, 2, 2],
             "description": "Object Sign\n\tComponent Camera\n"}]},
        {"name": "Empty", "children": [], "childCount": -3},
        {"name": "Odd", "extraKind": 7}]}}})";
    SceneValue root;
    std::string error;
    ASSERT_TRUE(Resolve(text, root, error)) << error;

    // The expected scene is built from the writer's own types. Members not set here keep the
    // writer's defaults, and the description must arrive at the same values where it leaves a key
    // out.
    levelscenes::SceneNode ground = levelscenes::Leaf("Ground", 1, {0, 0, 0});
    // The description never states this kind: giving "terrain" implies 1 and giving "description"
    // implies 2, so both have to be set by hand on this side.
    ground.extraKind = 1;
    ground.terrain.fillOffset = {1, 2};
    ground.terrain.fill = {{{0, 0}, {0, 2}, {4, 2}}, {0, 1, 2}};
    // The same number as 4286595136 in the description, since JSON has no hexadecimal form.
    ground.terrain.fillColour = 0xff804040;
    ground.terrain.fillTexture = 3;
    ground.terrain.edge = {{{0, 0}, {0, 1}}, {}};
    ground.terrain.layers = {{2, {2, 3}, true, 0.5f}};
    ground.terrain.image = std::vector<uint8_t>{0x89, 0x50, 0x4e};
    ground.terrain.hasCollider = false;
    levelscenes::SceneNode sign = levelscenes::Leaf("Sign", 0, {5, 0, 0});
    sign.rotation = {0, 0, 90};
    sign.scale = {2, 2, 2};
    sign.extraKind = 2;
    sign.description = "Object Sign\n\tComponent Camera\n";
    levelscenes::SceneNode empty = levelscenes::Group("Empty", {0, 0, 0}, {});
    // A group without children is accepted because its count is not 0, and the negative count is
    // written as given.
    empty.childCount = -3;
    levelscenes::SceneNode odd = levelscenes::Leaf("Odd", 0, {0, 0, 0});
    // Neither terrain nor a description accompanies this kind, so the number must be carried
    // through from "extraKind".
    odd.extraKind = 7;
    const std::vector<uint8_t> expected =
        levelscenes::LevelSceneWriter::Write({levelscenes::Group("Root", {1, 2, 3}, {ground, sign}), empty, odd});

    const SceneValue* script = root.Find("m_Script");
    // The object that held "levelScene" has been replaced by a string value, which is checked
    // before its text is used.
    ASSERT_EQ(script->kind, SceneValue::kString);
    // The string is raw binary and may hold zero bytes, so it is copied by its iterators and not
    // as a C string.
    EXPECT_EQ(std::vector<uint8_t>(script->text.begin(), script->text.end()), expected);
    EXPECT_EQ(root.Find("m_Name")->text, "scene") << "the rest stays";
}

TEST(LevelSceneValueTest, MalformedScenesNameTheirLine)
{
    struct Case
    {
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {R"({"roots": [{"position": [0, 0, 0]}]})", "level.json:1: level scene: \"name\" is missing"},
        {R"({"roots": [{"name": "A", "prefab": 40000}]})", "\"prefab\" takes an integer from -32768 to 32767"},
        {R"({"roots": [{"name": "A",
             "terrain": {"fill": {"vertices": [[0, 0]], "indices": [0, 1, 0]}, "edge": {"vertices": [], "indices": []}}}]})",
         "level.json:2: level scene: an index names one of the mesh's vertices"},
        {R"({"roots": [{"name": "G", "children": []}]})", "a group without children needs a childCount other than 0"},
        {R"({"roots": [{"name": "A", "terrain": {"fill": {"vertices": [], "indices": []}}}]})", "\"edge\" is missing"},
    };
    for (const Case& bad : cases)
    {
        SceneValue root;
        std::string error;
        // The wrapper adds no line break, so the lines counted in the message are those of the
        // scene text itself.
        EXPECT_FALSE(Resolve(std::string(R"({"levelScene": )") + bad.scene + "}", root, error)) << bad.scene;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

}  // namespace levelscenevaluetestfile
