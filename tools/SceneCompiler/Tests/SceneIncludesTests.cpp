// Values taken from other description files: a whole file, the value at a pointer (with members
// changed), list items spliced in with or without some classes, names or ids, includes and text files resolved against the file that
// names them, ids kept apart by scopes, and the errors of a missing file, a missing place and a loop.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneIncludes.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace sceneincludestests
{
// The value with its strings and numbers only, compactly: for comparisons.
std::string Flat(const SceneValue& value)
{
    // Only strings, integers, lists and objects are written out. A bool, a float, an unsigned
    // number or null becomes "?", so two different values of those kinds compare equal here and
    // need a check of their own.
    switch (value.kind)
    {
    case SceneValue::kString: return "'" + value.text + "'";
    case SceneValue::kInteger: return std::to_string(value.integer);
    case SceneValue::kArray:
    {
        std::string text = "[";
        // The text starts with its bracket, so a size above 1 means an item already stands there
        // and a space must come first: [1, 2] gives "[1 2]", an empty list "[]".
        for (const SceneValue& item : value.items)
            text += (text.size() > 1 ? " " : "") + Flat(item);
        return text + "]";
    }
    case SceneValue::kObject:
    {
        std::string text = "{";
        // Members come out in their stored order, so a comparison also fails when the right
        // members stand in the wrong order.
        for (const SceneMember& member : value.members)
            text += (text.size() > 1 ? " " : "") + member.key + ":" + Flat(member.value);
        return text + "}";
    }
    default: return "?";
    }
}

// GoogleTest builds a new fixture for each TEST_F, so files written by one test and the last error
// it left are not seen by the next.
class SceneIncludesTest : public ::testing::Test
{
protected:
    SceneIncludesTest()
    {
        // Of the three objects only the Material has an id, and only the MonoManager has fields.
        // The filters and pointers of the tests rely on this, so a change here alters their
        // expected texts.
        testsupport::WriteFileText(m_Folder.File("level.json"), R"({"mainData": {"name": "Level", "objects": [
            {"class": "PlayerSettings"}, {"class": "MonoManager", "fields": {"m_Scripts": [1, 2]}}, {"class": "Material", "id": "m"}],
            "gameObjects": [{"name": "A", "note": {"textFile": "note.txt"}}]}})");
        testsupport::WriteFileText(m_Folder.File("note.txt"), "from the level's folder");
    }
    // Parses the text, then replaces the includes inside root itself. The && stops at the first
    // failure, so m_Error holds the message of the step that failed. "game.json" is never written
    // to the folder: it is the name that messages give for the text, while the folder's path is
    // passed separately.
    bool Resolve(const std::string& text, SceneValue& root)
    {
        return ParseSceneValue(text, "game.json", root, m_Error) && ResolveSceneIncludes(root, "game.json", m_Folder.Path(), m_Error);
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Error;
};

TEST_F(SceneIncludesTest, ValuesAndListItemsComeFromTheOtherFile)
{
    SceneValue root;
    // ASSERT rather than EXPECT, because the lines below dereference what Find returns, and that
    // is null for a key that isn't there.
    ASSERT_TRUE(Resolve(R"({"name": {"jsonFile": "level.json", "at": "/mainData/name"},
        "objects": [{"class": "Mine"}, {"jsonItems": "level.json", "at": "/mainData/objects", "exceptClasses": ["Material"]}],
        "assets": [{"jsonItems": "level.json", "at": "/mainData/objects", "classes": ["Material"]}],
        "scripts": [{"jsonItems": "level.json", "at": "/mainData/objects/[class=MonoManager]/fields/m_Scripts"}, 3],
        "first": {"jsonFile": "level.json", "at": "/mainData/gameObjects/0"},
        "named": {"jsonFile": "level.json", "at": "/mainData/gameObjects/[name=A]/name"}})",
                        root))
        << m_Error;
    EXPECT_EQ(Flat(*root.Find("name")), "'Level'");
    // The spliced items take the place of the include, after "Mine" and in the level's order; no
    // list within the list remains.
    EXPECT_EQ(Flat(*root.Find("objects")), "[{class:'Mine'} {class:'PlayerSettings'} {class:'MonoManager' fields:{m_Scripts:[1 2]}}]");
    EXPECT_EQ(Flat(*root.Find("assets")), "[{class:'Material' id:'m'}]");
    // The pointer step [class=MonoManager] picks a list item by a member's value instead of its
    // index. Its two numbers land before the 3 that follows the include.
    EXPECT_EQ(Flat(*root.Find("scripts")), "[1 2 3]");
    EXPECT_EQ(Flat(*root.Find("first")), "{name:'A' note:'from the level's folder'}") << "the text file beside the level";
    EXPECT_EQ(Flat(*root.Find("named")), "'A'");
}

TEST_F(SceneIncludesTest, ItemsAreLeftOutByNameOrIdAndATakenObjectTakesChangedMembers)
{
    SceneValue root;
    // The first two objects have no id, and "exceptIds" keeps them. "exceptNames" drops the only
    // game object, so that include adds nothing and just B is left.
    ASSERT_TRUE(Resolve(R"({"objects": [{"jsonItems": "level.json", "at": "/mainData/objects", "exceptIds": ["m"]}],
        "objectsByName": [{"jsonItems": "level.json", "at": "/mainData/gameObjects", "exceptNames": ["A"]}, {"name": "B"}],
        "changed": {"jsonFile": "level.json", "at": "/mainData/objects/[class=MonoManager]",
                    "with": {"fields": {"m_Enabled": 0, "m_Scripts": [{"jsonFile": "level.json", "at": "/mainData/name"}]}, "id": "mm"}}})",
                        root))
        << m_Error;
    EXPECT_EQ(Flat(*root.Find("objects")), "[{class:'PlayerSettings'} {class:'MonoManager' fields:{m_Scripts:[1 2]}}]");
    EXPECT_EQ(Flat(*root.Find("objectsByName")), "[{name:'B'}]");
    // m_Scripts keeps its position but its list is replaced whole, giving ['Level'] and not [1 2
    // 'Level']. Members that the taken object lacks, m_Enabled and id, are added at the end of
    // their object.
    EXPECT_EQ(Flat(*root.Find("changed")), "{class:'MonoManager' fields:{m_Scripts:['Level'] m_Enabled:0} id:'mm'}")
        << "objects merge member by member, other values are replaced, and the changes' own includes resolve";

    // The pointer leads to the string 'Level', which has no members to change.
    EXPECT_FALSE(Resolve(R"({"a": {"jsonFile": "level.json", "at": "/mainData/name", "with": {"x": 1}}})", root));
    EXPECT_EQ(m_Error, "game.json:1: \"with\" must be an object of members, taken into an object");
}

// Two takings of the same level in two scopes keep their clashing ids apart: each scope's ids get
// its name, references within a scope find the scope's objects (also those another include of the
// scope took) and the taking description's own otherwise; ids among a behaviour's fields are data.
TEST_F(SceneIncludesTest, IdScopesKeepTheClashingIdsOfTakenValuesApart)
{
    testsupport::WriteFileText(m_Folder.File("room.json"), R"({"objects": [{"class": "Material", "id": "paint"}, {"class": "Mesh", "id": "quad"}],
        "gameObjects": [{"name": "Wall", "id": "wall", "components": [{"class": "MeshRenderer", "id": "wallRenderer",
            "fields": {"m_Materials": [{"ref": "paint"}], "m_Mesh": {"ref": "quad"}, "entries": [{"id": "kept"}], "self": {"ref": "wallRenderer"}}}]}]})");
    SceneValue root;
    // "ids" lets only the paint through, so neither scope takes the room's quad and the game's own
    // Mesh is the one left to refer to.
    ASSERT_TRUE(Resolve(R"({"objects": [{"class": "Mesh", "id": "quad"},
          {"jsonItems": "room.json", "at": "/objects", "ids": ["paint"], "idScope": "a"},
          {"jsonItems": "room.json", "at": "/objects", "ids": ["paint"], "idScope": "b"}],
        "gameObjects": [{"jsonItems": "room.json", "at": "/gameObjects", "idScope": "a"},
          {"jsonFile": "room.json", "at": "/gameObjects/0", "idScope": "b", "with": {"name": "Door"}}],
        "plain": {"ref": "paint"}})",
                        root))
        << m_Error;
    EXPECT_EQ(Flat(*root.Find("objects")), "[{class:'Mesh' id:'quad'} {class:'Material' id:'a/paint'} {class:'Material' id:'b/paint'}]");
    // Each % stands for the scope's name. The reference to quad has none, since no object of that
    // id was taken into either scope.
    const std::string wall = "components:[{class:'MeshRenderer' id:'%/wallRenderer' fields:{m_Materials:[{ref:'%/paint'}] m_Mesh:{ref:'quad'} "
                             "entries:[{id:'kept'}] self:{ref:'%/wallRenderer'}}}]";
    const auto in = [&wall](const std::string& scope) {
        std::string text = wall;
        // The search starts again from the front after each replacement and ends only because the
        // scope names contain no % themselves.
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%'))
            text.replace(at, 1, scope);
        return text;
    };
    // Both forms of include work as list items here: "jsonItems" splices a list, "jsonFile" puts
    // in one value. Changing the name to Door leaves the id alone, which still gets its scope:
    // b/wall.
    EXPECT_EQ(Flat(*root.Find("gameObjects")), "[{name:'Wall' id:'a/wall' " + in("a") + "} {name:'Door' id:'b/wall' " + in("b") + "}]")
        << "the scopes' own objects, the taker's mesh, the fields' ids unchanged";
    // The reference stays as written and resolving succeeds, although the only paints in the
    // result are a/paint and b/paint.
    EXPECT_EQ(Flat(*root.Find("plain")), "{ref:'paint'}") << "outside a scope nothing changes";

    // The slash separates scope and id in names such as a/wall, so a scope's name can't contain
    // one.
    EXPECT_FALSE(Resolve(R"({"a": {"jsonFile": "room.json", "idScope": "a/b"}})", root));
    EXPECT_EQ(m_Error, "game.json:1: \"idScope\" must be a name without \"/\"");
    // The inner include is resolved first and gives its references the scope x. The outer one then
    // refuses to add y, and the error names the outer include's place in game.json.
    testsupport::WriteFileText(m_Folder.File("scoped.json"), R"({"inner": {"jsonFile": "room.json", "at": "/gameObjects/0", "idScope": "x"}})");
    EXPECT_FALSE(Resolve(R"({"a": {"jsonFile": "scoped.json", "idScope": "y"}})", root));
    EXPECT_EQ(m_Error, "game.json:1: an \"idScope\" include takes a value that holds another scope's references: scopes do not nest");
}

TEST_F(SceneIncludesTest, AMissingFileOrPlaceAndALoopAreErrorsOfTheirPlace)
{
    // A file that includes itself never runs out of includes; the limit on depth is what ends it.
    testsupport::WriteFileText(m_Folder.File("loop.json"), R"({"again": {"jsonFile": "loop.json"}})");
    const std::string cases[][2] = {
        {"{\n\"a\": {\"jsonFile\": \"none.json\"}}", "game.json:2: " + m_Folder.File("none.json") + " could not be read"},
        {"{\"a\": {\"jsonFile\": \"level.json\", \"at\": \"/mainData/nothing\"}}",
         "game.json:1: " + m_Folder.File("level.json") + " has nothing at \"/mainData/nothing\""},
        {"{\"a\": [{\"jsonItems\": \"level.json\", \"at\": \"/mainData/name\"}]}",
         "game.json:1: \"jsonItems\" must point at a list, found a string"},
        {"{\"a\": {\"jsonFile\": 5}}", "game.json:1: \"jsonFile\" must name a file"},
        {"{\"a\": {\"jsonFile\": \"loop.json\"}}",
         m_Folder.File("loop.json") + ":1: descriptions include one another deeper than 8 files"},
    };
    for (const auto& c : cases)
    {
        SceneValue root;
        EXPECT_FALSE(Resolve(c[0], root)) << c[0];
        EXPECT_EQ(m_Error, c[1]);
    }
}
}  // namespace sceneincludestests
