// In the player: the game configuration read from its text asset at start-up (with its prefab),
// the inline icon registry made from its resource prefab again after its scene is gone, and the
// inline icons of text meshes with their extra materials.
#include <gtest/gtest.h>

#include "Game/Framework/GameConfig.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/PrefabRegistry.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SpriteAtlas.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace configandiconsplayertests
{
using Game::GameConfig;
using Game::InlineIconText;
using Game::PrefabRegistry;
using managed::Ref;
using managed::String;

// Starts a player with text assets and prefabs written inline and checks three things built from
// them: the configuration's switches, the lazily made icon registry and the text meshes whose icon
// names become quad markup. The tests compile a description, start the player, run a frame for
// start-up and then look at the static accessors or call InlineIconText::ApplyTo. GameConfig,
// PrefabRegistry and SpriteAtlas each keep a static instance, which TearDown clears after the
// player has quit. Utf8 makes managed strings comparable and writes a null one as "<null>", so a
// missing text fails a comparison and does not crash the test.
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// Holds no state of its own; each test compiles the description it needs. The icon tests derive
// from it to share the clean-up.
class ConfigAndIconsPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The instances are cleared after quitting, when the scene's objects no longer use them. The
    // log is checked last, so an exception at any point of the test or the shutdown is found.
    void TearDown() override
    {
        QuitApplication();
        GameConfig::instance = nullptr;
        PrefabRegistry::Instance = nullptr;
        Game::SpriteAtlas::instance = nullptr;
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
};

TEST_F(ConfigAndIconsPlayerTest, TheConfigurationReadsItsTextOnceAndActivatesItsPrefab)
{
    const std::string text = "{\"FlagB\": true, \"FlagE\": true, \"StringA\": \"variant\",\n \"FlagA\": \"on\"}";
    // Inactive in the prefab, so the active state checked below has to come from the
    // configuration.
    const std::string prefab = R"({"name": "ConfigExtra", "id": "extra", "fields": {"m_IsActive": false}})";
    // The resource name "GameConfig" is mapped to the asset "configText", which is how the
    // start-up code finds the text by name.
    ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
        gametest::GameDescription({"GameConfig"}, gametest::ScriptObject("Config", "GameConfig", R"("Prefab": {"ref": "extra"})"),
                                  {""}, menutest::TextAsset("configText", "GameConfig", text), prefab),
        {{"GameConfig", "configText"}})));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);

    EXPECT_TRUE(GameConfig::get_FlagB());
    EXPECT_FALSE(GameConfig::get_FlagE()) << "the ads' switch, without a cloud service to fetch them from";
    EXPECT_FALSE(GameConfig::get_FlagA()) << "its value is no bool";
    EXPECT_TRUE(GameConfig::IsStringAEqualToLiteral());
    EXPECT_EQ(m_Log.CountContaining("The game configuration 'GameConfig': member 'FlagA' at line 2: expected true or false, "
                                    "found a string; the switch keeps its default"),
              1u);
    Ref<GameConfig> config = GameConfig::get_Instance();
    ASSERT_TRUE(config->Prefab);
    EXPECT_TRUE(config->Prefab->get_activeSelf()) << "the prefab's clone, active";
    // Exactly one clone: the configuration made a copy of the prefab and did so once.
    EXPECT_EQ(CountObjectsNamed("ConfigExtra(Clone)"), 1);

    // Cleared for the rest of the run, across a scene load; the text is not read again.
    GameConfig::ClearFlagE();
    // The second level has no configuration object in it, so the values read after the load come
    // from what was kept, not from a fresh start.
    LoadLevel(1);
    RunFrames(2);
    EXPECT_FALSE(GameConfig::get_FlagE());
    EXPECT_TRUE(GameConfig::get_FlagB());
    // Reading the text again would log the bad member a second time, so a count still at 1 shows
    // that it was parsed once.
    EXPECT_EQ(m_Log.CountContaining("member 'FlagA'"), 1u);
}

// A missing text is reported but does not stop start-up: the instance exists and the accessors
// answer with defaults.
TEST_F(ConfigAndIconsPlayerTest, WithoutItsTextTheConfigurationSaysSoAndEverySwitchIsOff)
{
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"GameConfig"}, gametest::ScriptObject("Config", "GameConfig"))));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    EXPECT_EQ(m_Log.CountContaining("The game configuration 'GameConfig': the text is missing; every switch keeps its default"), 1u);
    ASSERT_TRUE(GameConfig::get_Instance());
    EXPECT_FALSE(GameConfig::get_FlagC());
    EXPECT_FALSE(GameConfig::IsStringAEqualToLiteral());
    // Compared with a newly made data object and not with a literal, so the test holds whatever
    // the default is.
    EXPECT_EQ(Utf8(GameConfig::Current()->SaveFilePassword), Utf8(managed::New<Game::GameConfigData>()->SaveFilePassword));
}

// The registry is made on the first get_Instance, not at start-up, and lives in the scene that is
// loaded at that moment. When that scene goes, the next get_Instance has to make a new one; code
// that keeps a reference across a level load is left with the old object.
TEST_F(ConfigAndIconsPlayerTest, TheRegistryIsMadeFromItsPrefabOnceAndAgainAfterItsSceneIsGone)
{
    const std::string prefab = gametest::ScriptObject("Icons", "PrefabRegistry", R"("Entries": [{"Name": "coin", "Scale": 1}])");
    std::string description = gametest::GameDescription({"PrefabRegistry"}, "", {""}, "", prefab);
    // Splices an id into the prefab so that the resource table can refer to it. 16 is the length
    // of {"name": "Icons", so the name is replaced together with the brace before it. If the text
    // is not found, replace throws and the test fails here.
    description.replace(description.find(R"({"name": "Icons")"), 16, R"({"name": "Icons", "id": "iconsPrefab")");
    ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(description, {{PrefabRegistry::kPrefabPath, "iconsPrefab"}})));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);

    Ref<PrefabRegistry> first = PrefabRegistry::get_Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(PrefabRegistry::get_Instance().Get(), first.Get());
    EXPECT_EQ(CountObjectsNamed("Icons(Clone)"), 1);
    EXPECT_EQ(Utf8(first->FindEntry(String::FromUtf8("coin"))->Name), "coin");

    LoadLevel(1);
    RunFrames(2);
    EXPECT_FALSE(PrefabRegistry::Instance) << "gone with its scene";
    Ref<PrefabRegistry> second = PrefabRegistry::get_Instance();
    ASSERT_TRUE(second);
    // The static must not hand back the destroyed registry; a different object and a single clone
    // show that the old one was replaced and not added to.
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(CountObjectsNamed("Icons(Clone)"), 1);
}

// An atlas of three sprites and a registry of five icons, two sharing a material, one without an
// atlas sprite and one without a material.
class InlineIconPlayerTest : public ConfigAndIconsPlayerTest
{
protected:
    // Prepares font, materials, atlas tables and registry before Start, as the icons are resolved
    // by name through these: a word in the text leads to a registry entry, its SpriteName to the
    // atlas and its Material to the renderer.
    void SetUp() override
    {
        const std::string sprites = "coin\t\"Coin\"\tui\t0\t0\t16\t16\t0\t0\t0\t0\t16\t16\t0\n"
                                    "gem\t\"Gem\"\tui\t0\t0\t16\t16\t0\t0\t0\t0\t16\t16\t0\n"
                                    "star\t\"Star\"\tui\t0\t0\t16\t16\t0\t0\t0\t0\t16\t16\t0\n";
        // The four numbers after each name come back in the markup as x, y, width and height.
        const std::string uvs = "coin\t0.25\t0.5\t0.125\t0.125\ngem\t0\t0\t0.5\t0.25\nstar\t0.75\t0.75\t0.25\t0.25\n";
        // The scales are chosen for the font size of 20: 1.5 gives 30, 0.33 gives 6.6 and so shows
        // what happens to a fraction, and 1 gives 20.
        const std::string entries = R"("Entries": [
            {"Name": "coin", "SpriteName": "coin", "Scale": 1.5, "Material": {"ref": "iconA"}},
            {"Name": "gem", "SpriteName": "gem", "Scale": 0.33, "Material": {"ref": "iconA"}},
            {"Name": "star", "SpriteName": "star", "Scale": 1, "Material": {"ref": "iconB"}},
            {"Name": "ghost", "SpriteName": "nothing", "Scale": 1, "Material": {"ref": "iconA"}},
            {"Name": "bare", "SpriteName": "coin", "Scale": 1}])";
        std::string prefab = gametest::ScriptObject("Icons", "PrefabRegistry", entries);
        // Here the object begins the string, so the 16 characters of its name field are replaced
        // at position 0 without a search.
        prefab.replace(0, 16, R"({"name": "Icons", "id": "iconsPrefab")");
        const std::string materials = R"("m_Materials": [{"ref": "bodyMaterial"}])";
        // Four meshes for four cases: icons with a repeat, no icon names, a disabled renderer, and
        // names whose icons cannot be drawn.
        const std::string scene =
            gametest::ScriptObject("Atlas", "SpriteAtlas") + "," +
            R"({"name": "Price", "components": [)" + menutest::TextMeshComponents("cost: coin and gem, coin", "body", materials) + "]}," +
            R"({"name": "Plain", "components": [)" + menutest::TextMeshComponents("no pictures here", "body", materials) + "]}," +
            R"({"name": "Hidden", "components": [)" +
            menutest::TextMeshComponents("a star", "body", materials + R"(, "m_Enabled": false)") + "]}," +
            R"({"name": "Missing", "components": [)" + menutest::TextMeshComponents("ghost bare", "body", materials) + "]}";
        const std::string assets = menutest::FontAsset("body", 20) + "," +
                                   menutest::PlainMaterial("iconA") + "," + menutest::PlainMaterial("iconB") + "," +
                                   menutest::TextAsset("spriteTable", "SpriteTable", sprites) + "," +
                                   menutest::TextAsset("uvTable", "SpriteUvTable", uvs);
        ASSERT_NO_FATAL_FAILURE(Compile(menutest::WithResources(
            gametest::GameDescription({"PrefabRegistry", "SpriteAtlas"}, scene, {}, assets, prefab),
            {{PrefabRegistry::kPrefabPath, "iconsPrefab"},
             {Game::SpriteAtlas::kSpriteTablePath, "spriteTable"},
             {Game::SpriteAtlas::kUvTablePath, "uvTable"}})));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }

    // Gives null when the object is missing, so a wrong name must be noticed by the caller.
    Ref<ZelvoEngine::TextMesh> Mesh(const char* name)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Find(String::FromUtf8(name));
        return object ? object->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
    }
    // The names of the mesh renderer's materials.
    std::string Materials(const Ref<ZelvoEngine::TextMesh>& mesh)
    {
        Ref<managed::Array<Ref<ZelvoEngine::Object>>> materials = mesh->get_renderer()->get_sharedMaterials();
        std::string names;
        for (int32_t i = 0; i < materials->GetLength(); ++i)
            names += (i ? " " : "") + ((*materials)[i] ? Utf8((*materials)[i]->get_name()) : std::string("<none>"));
        return names;
    }
};

// Index 0 is the font's own material, so the first extra one is 1. Coin and gem both use iconA and
// therefore both say material=1; a second slot for the same material would cost another draw for
// nothing.
TEST_F(InlineIconPlayerTest, IconNamesBecomeQuadsSizedFromTheFontAndSharingMaterials)
{
    Ref<ZelvoEngine::TextMesh> price = Mesh("Price");
    InlineIconText::ApplyTo(price);
    const std::string coin = "<quad material=1 size=30 x=0.25 y=0.5 width=0.125 height=0.125 />";
    // 20 * 0.33 is 6.6 and becomes 6: the fraction is dropped, not rounded to 7.
    const std::string gem = "<quad material=1 size=6 x=0 y=0 width=0.5 height=0.25 />";
    EXPECT_EQ(Utf8(price->get_text()), "cost: " + coin + " and " + gem + ", " + coin);
    EXPECT_EQ(Materials(price), "body Material iconA") << "one extra material for both icons";
    EXPECT_TRUE(price->get_renderer()->get_enabled());
    Ref<InlineIconText> component = price->GetComponent<InlineIconText>();
    ASSERT_TRUE(component) << "added by ApplyTo";
    // The component keeps the text as it was before the markup, which can no longer be read back
    // from the mesh.
    EXPECT_EQ(Utf8(component->SourceText), "cost: coin and gem, coin");

    // A second application finds no names in the markup and changes nothing.
    InlineIconText::ApplyTo(price);
    EXPECT_EQ(Utf8(price->get_text()), "cost: " + coin + " and " + gem + ", " + coin);
    EXPECT_EQ(Materials(price), "body Material iconA");
}

// An icon needs both an atlas sprite and a material. "ghost" has the material but no sprite,
// "bare" the sprite but no material, so both stay plain words and no material is added to the
// mesh.
TEST_F(InlineIconPlayerTest, TextsWithoutUsableIconsAndDisabledMeshesKeepWhatTheyHad)
{
    Ref<ZelvoEngine::TextMesh> plain = Mesh("Plain");
    InlineIconText::ApplyTo(plain);
    EXPECT_EQ(Utf8(plain->get_text()), "no pictures here");
    EXPECT_EQ(Materials(plain), "body Material");
    EXPECT_TRUE(plain->get_renderer()->get_enabled()) << "enabled again after the rebuild";

    Ref<ZelvoEngine::TextMesh> missing = Mesh("Missing");
    InlineIconText::ApplyTo(missing);
    EXPECT_EQ(Utf8(missing->get_text()), "ghost bare") << "no atlas sprite, no material";
    EXPECT_EQ(Materials(missing), "body Material");

    Ref<ZelvoEngine::TextMesh> hidden = Mesh("Hidden");
    InlineIconText::ApplyTo(hidden);
    // A disabled mesh is rewritten like the others. Star uses iconB and still gets number 1, since
    // the numbers count the materials this mesh uses and not those of the registry.
    EXPECT_EQ(Utf8(hidden->get_text()), "a <quad material=1 size=20 x=0.75 y=0.75 width=0.25 height=0.25 />");
    EXPECT_EQ(Materials(hidden), "body Material iconB");
    // The rebuild has to put back the enabled state it found; switching the renderer on regardless
    // would make hidden texts appear.
    EXPECT_FALSE(hidden->get_renderer()->get_enabled()) << "a disabled mesh stays disabled";
}
}  // namespace configandiconsplayertests
