// Localised sprites in the player: the current language's entry, the authored sprite for other
// languages and empty entries, the sorted entry list, and language changes heard only while enabled.
#include <gtest/gtest.h>

#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/LocalizedSprite.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

namespace localizedspriteplayertests
{
using managed::Ref;
using managed::String;

Ref<String> Lang(const char* text) { return String::FromUtf8(text); }
std::string SpriteUtf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// The width goes in twice beside a fixed 64 and differs for each test sprite (64, 96, 128), so the
// mesh's builtWidth tells which sprite was really built.
Ref<Game::SpriteDef> FlagSprite(const char* id, int32_t width)
{
    return managed::New<Game::SpriteDef>(Lang(id), Lang("n"), Lang(""), nullptr, 0, 0, width, 64, 0, 0, 0, 0, width, 64, 0, 0);
}

// The atlas, the localisation manager and the language-change handlers are reached through
// statics. The set-up installs them and the tear-down removes them, so a test cannot hear or look
// up what an earlier one left.
class LocalizedSpritePlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Both components start disabled: the test enables the localised sprite itself.
        const std::string components =
            R"({"class": "MeshFilter"}, {"class": "MeshRenderer"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "m_Enabled": 0, "spriteId": "flag_en", "fitCollider": 0}})";
        // The localised sprite must stay disabled through Start and the first frame, because
        // enabling it applies a language and the atlas and manager are put in place further down.
        const std::string level = gametest::ScriptObject("Flag", "LocalizedSprite", R"("m_Enabled": 0)", components);
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"AtlasSprite", "LocalizedSprite"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Ref<Game::SpriteAtlas> atlas = gametest::InactiveManager<Game::SpriteAtlas>("Atlas");
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        for (auto [id, width] : {std::pair{"flag_en", 64}, std::pair{"flag_fr", 96}, std::pair{"flag_de", 128}})
            sprites->Add(FlagSprite(id, width));
        // The dictionary is filled here by hand, so the three ids can be found before a test makes
        // the sprite show one of them.
        atlas->FillDictionary(sprites);
        Game::SpriteAtlas::instance = atlas;
        manager = gametest::InactiveManager<Game::LocalizationManager>("Localization");
        manager->currentLanguage = Lang("fr");
        Game::LocalizationManager::instance = manager;

        // A fatal failure in SetUp keeps the test body from running, so the tests use flag and
        // sprite without checking them for null.
        flag = Find<Game::LocalizedSprite>("Flag");
        ASSERT_TRUE(flag);
        sprite = flag->GetComponent<Game::AtlasSprite>();
        ASSERT_TRUE(sprite);
    }
    void TearDown() override
    {
        // Dropping the handler list also drops the subscription of a component that is still
        // enabled when its test ends.
        Game::TypedEventHub<Game::LanguageChanged>::handlers = nullptr;
        Game::SpriteAtlas::instance = nullptr;
        Game::LocalizationManager::instance = nullptr;
    }
    std::string Shown() { return SpriteUtf8(sprite->spriteId); }

    Ref<Game::LocalizationManager> manager;
    Ref<Game::LocalizedSprite> flag;
    Ref<Game::AtlasSprite> sprite;
};
}  // namespace localizedspriteplayertests

using namespace localizedspriteplayertests;

TEST_F(LocalizedSpritePlayerTest, EntriesStaySortedAndMissingLanguagesFail)
{
    // Added as fr, de, es and kept as de, es, fr. That is why es is found at index 1 and the last
    // entry is fr.
    flag->Add(Lang("fr"), Lang("flag_fr"));
    flag->Add(Lang("de"), Lang("flag_de"));
    flag->Add(Lang("es"), Lang(""));
    ASSERT_EQ(flag->entries->get_Count(), 3);
    EXPECT_EQ(SpriteUtf8(flag->entries->get_Item(0)->language), "de");
    EXPECT_EQ(SpriteUtf8(flag->entries->get_Item(2)->language), "fr");
    EXPECT_EQ(flag->IndexOf(Lang("es")), 1);
    EXPECT_EQ(flag->IndexOf(Lang("it")), -1);
    EXPECT_TRUE(flag->Contains(Lang("de")));
    // Lookup reports a language without an entry as null, while Resolve turns both a missing and
    // an empty entry into the authored sprite, flag_en.
    EXPECT_EQ(SpriteUtf8(flag->Lookup(Lang("it"))), "<null>");
    EXPECT_EQ(SpriteUtf8(flag->Lookup(Lang(Game::LocalizedSprite::kDefaultKey))), "flag_en") << "the default key";
    EXPECT_EQ(SpriteUtf8(flag->Resolve(Lang("es"))), "flag_en") << "an empty entry falls back";
    EXPECT_EQ(SpriteUtf8(flag->Resolve(Lang("it"))), "flag_en");
    // Set replaces the sprite of an entry that exists. It does not add one, as the throw for "it"
    // at the end shows.
    flag->Set(Lang("de"), Lang("flag_fr"));
    EXPECT_EQ(SpriteUtf8(flag->Resolve(Lang("de"))), "flag_fr");
    flag->Remove(Lang("de"));
    EXPECT_FALSE(flag->Contains(Lang("de")));
    // The entry went with the first Remove, so the second has nothing to take out and throws
    // instead of passing silently.
    EXPECT_MANAGED_THROW(flag->Remove(Lang("de")), managed::InvalidOperationException);
    EXPECT_MANAGED_THROW(flag->Set(Lang("it"), Lang("flag_fr")), managed::InvalidOperationException);
}

TEST_F(LocalizedSpritePlayerTest, ShowsTheCurrentLanguageAndFollowsChangesOnlyWhileEnabled)
{
    flag->Add(Lang("fr"), Lang("flag_fr"));
    flag->Add(Lang("de"), Lang("flag_de"));
    flag->set_enabled(true);
    EXPECT_EQ(Shown(), "flag_fr") << "enabling applies the current language";
    EXPECT_EQ(sprite->builtWidth, 96);

    // The manager's currentLanguage is still fr here. The component follows the language carried
    // by the message, not the manager's.
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(Lang("de")));
    EXPECT_EQ(Shown(), "flag_de");
    EXPECT_EQ(sprite->builtWidth, 128);
    // There is no entry for "it", so the sprite returns to flag_en, the spriteId given in the
    // scene, and does not stay at flag_de.
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(Lang("it")));
    EXPECT_EQ(Shown(), "flag_en") << "a third language shows the authored sprite";

    flag->set_enabled(false);
    // An entry for fr exists, so the sprite would change to flag_fr if the message were heard.
    Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(Lang("fr")));
    EXPECT_EQ(Shown(), "flag_en") << "disabled: the change is not heard";
    // No message is sent for this change. The component can learn of it only by asking the manager
    // when it is enabled.
    manager->currentLanguage = Lang("de");
    flag->set_enabled(true);
    EXPECT_EQ(Shown(), "flag_de") << "re-enabling applies the current language";

    // Set changes the entry and leaves the shown sprite alone until Apply. The id is unknown to
    // the atlas, so Apply throws before a new mesh is built and the width of flag_de, 128,
    // remains.
    flag->Set(Lang("de"), Lang("no_such_sprite"));
    EXPECT_MANAGED_THROW(flag->Apply(Lang("de")), managed::NullReferenceException);
    EXPECT_EQ(sprite->builtWidth, 128) << "an unknown sprite keeps the previous mesh";
}
