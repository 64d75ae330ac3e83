// Text wrapping by words and by characters with markup left uncounted, localised duration texts,
// and the deep search for a named child.
#include <gtest/gtest.h>

#include <string>

#include "Game/Levels/DurationText.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/LocalizationManager.h"
#include "ScriptApi/Core/GameObject.h"

namespace textwrappingtests
{
using managed::Ref;
using managed::String;

// Text goes in as UTF-8, passes through the wrapping, duration or search code as managed strings,
// and is compared as UTF-8 again. What the language-dependent code returns hangs on the static
// LocalizationManager::instance, which Localize replaces, and on unit words that DurationText
// keeps after first use. The fixture therefore clears both after each test, along with the objects
// that carried the localisations. The search test needs no localisation; it builds a small tree of
// objects and removes it itself.
Ref<String> WrapTestText(const char* text) { return String::FromUtf8(text); }

// n is the line length, and characters chooses between breaking anywhere and breaking at words.
// The result is read at once, so a null text has to be given to Wrap directly.
std::string Wrapped(const char* text, int32_t n, bool characters)
{
    return Game::TextMeshUtil::Wrap(WrapTestText(text), n, characters)->ToUtf8();
}

class TextWrappingTest : public gametest::ResourcesFixture
{
protected:
    TextWrappingTest() { gametest::StartGameScripts(); }
    // The statics are cleared before the hosts are destroyed, so instance never points at a
    // destroyed component. Without clearing hour, the next test could read unit words taken in
    // this one.
    ~TextWrappingTest() override
    {
        Game::LocalizationManager::instance = nullptr;
        Game::DurationText::hour = nullptr;
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
    }
    // A localisation of the language with the texts given, as its singleton.
    void Localize(const char* language, std::initializer_list<std::pair<const char*, const char*>> texts)
    {
        // On an inactive object, so that its Awake does not load the game's texts.
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(WrapTestText("Texts"));
        host->SetActive(false);
        m_Hosts.push_back(host);
        Ref<Game::LocalizationManager> localization = host->AddComponent<Game::LocalizationManager>();
        // Awake has not run on the inactive object, so the text table has to be made here.
        localization->texts = managed::New<Game::LocalizationManager::TextTable>();
        for (const auto& [key, text] : texts)
            localization->texts->set_Item(WrapTestText(key), managed::New<Game::LocalizedText>(WrapTestText(text)));
        localization->currentLanguage = WrapTestText(language);
        // Published only once the table and language are set. A further call replaces the
        // instance, and the earlier host stays in m_Hosts until the test ends.
        Game::LocalizationManager::instance = localization;
    }
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
};

TEST_F(TextWrappingTest, CharacterModeCountsEveryCharacterButTags)
{
    struct Case
    {
        const char* text;
        int32_t n;
        const char* wrapped;
    };
    for (const Case& c : {
             // The first line takes n characters and later ones n + 1: with n = 3, abc, then defg,
             // then h. Tags are copied without being counted, and an unclosed one runs to the end
             // of the text. A line feed, with or without a carriage return before it, becomes one
             // counted space, even inside a tag. A lone carriage return stays and counts: klm,
             // nopq, the return and rst make the 11 of a second line.
             Case{"abcdefgh", 3, "abc\ndefg\nh"},
             Case{"ab<color=#ff0000>cd</color>efgh", 3, "ab<color=#ff0000>c\nd</color>efg\nh"},
             Case{"abc", 3, "abc"},
             Case{"ab<unclosed tag", 1, "a\nb<unclosed tag"},
             Case{"", 3, ""},
             Case{"ab\r\ncd\nef", 4, "ab c\nd ef"},
             Case{"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrstu\nvwxyz"},
             Case{"abcdefghijklm<b\nx>nopq\rrstuvwxyz", 10, "abcdefghij\nklm<b x>nopq\rrst\nuvwxyz"},
         })
        EXPECT_EQ(Wrapped(c.text, c.n, true), c.wrapped) << c.text;
}

TEST_F(TextWrappingTest, WordModeBreaksBeforeTheWordThatFillsTheLine)
{
    struct Case
    {
        const char* text;
        int32_t n;
        const char* wrapped;
    };
    for (const Case& c : {
             // The break comes after the space, so a broken line keeps its trailing one: cccc no
             // longer fits behind "aaaa bbbb ". A first word longer than the line stays whole,
             // with no empty line before it. Words between tags do not bring the break forward:
             // the line ending in cccc shows 20 characters against a limit of 10.
             Case{"aaaa bbbb cccc dddd", 10, "aaaa bbbb \ncccc dddd"},
             Case{"averyveryverylongword", 5, "averyveryverylongword"},
             Case{"averyveryverylongword and", 5, "averyveryverylongword \nand"},
             Case{"aaaa <b>bbbb</b> <color=red>xx yy</color> cccc dddd", 10,
                  "aaaa <b>bbbb</b> <color=red>xx yy</color> cccc \ndddd"},
             Case{"aaaa <unclosed bbbb cccc", 3, "aaaa <unclosed bbbb cccc"},
             Case{"aaaa\r\nbbbb\ncccc dd\ree", 10, "aaaa bbbb \ncccc dd\ree"},
             Case{"aaaa ", 10, "aaaa "},
         })
        EXPECT_EQ(Wrapped(c.text, c.n, false), c.wrapped) << c.text;
    EXPECT_EQ(Game::TextMeshUtil::Wrap(WrapTestText("a b"), 0, false)->ToUtf8(), "a b") << "no line length: unchanged";
    EXPECT_TRUE(Game::TextMeshUtil::Wrap(nullptr, 5, false).IsNull());
}

TEST_F(TextWrappingTest, TheTwoLanguagesWithoutSpacesWrapByCharacters)
{
    // This must come before the first Localize, while there is still no instance to ask.
    EXPECT_FALSE(Game::TextMeshUtil::IsCharacterWrapLanguage()) << "no localisation";
    for (const char* language : {"zh", "ja"})
    {
        Localize(language, {});
        EXPECT_TRUE(Game::TextMeshUtil::IsCharacterWrapLanguage()) << language;
    }
    // Near misses and the empty code show that the whole language code has to match, not just its
    // beginning.
    for (const char* language : {"en", "z", "zhx", ""})
    {
        Localize(language, {});
        EXPECT_FALSE(Game::TextMeshUtil::IsCharacterWrapLanguage()) << language;
    }
}

TEST_F(TextWrappingTest, DurationsReadInTheLocalisedUnitWords)
{
    Localize("de", {{"DurationHour", "Stunde"}, {"DurationHours", "Stunden"}, {"DurationMinute", "Minute"},
                    {"DurationMinutes", "Minuten"}, {"DurationSecond", "Sekunde"}, {"DurationSeconds", "Sekunden"}});
    // Hours above 23 carry into days, so span(25, 3, 0) is 1 day, 1 hour and 3 minutes.
    auto span = [](int64_t h, int64_t m, int64_t s) {
        return managed::TimeSpan::FromTicks(h * managed::TimeSpan::TicksPerHour + m * managed::TimeSpan::TicksPerMinute +
                                            s * managed::TimeSpan::TicksPerSecond);
    };
    EXPECT_EQ(Game::DurationText::FormatHoursMinutes(span(25, 3, 0))->ToUtf8(), "1 Stunde 3 Minuten") << "days dropped";
    // A part that is zero is left out, but the space after the hour word remains.
    EXPECT_EQ(Game::DurationText::FormatHoursMinutes(span(1, 0, 0))->ToUtf8(), "1 Stunde ");
    EXPECT_EQ(Game::DurationText::FormatHoursMinutes(span(2, 1, 0))->ToUtf8(), "2 Stunden 1 Minute");
    // With every part zero the seconds are still written, and 0 takes the singular word; the
    // plural starts at 2.
    EXPECT_EQ(Game::DurationText::FormatHoursMinutesSeconds(span(0, 0, 0))->ToUtf8(), "0 Sekunde");
    EXPECT_EQ(Game::DurationText::FormatHoursMinutesSeconds(span(0, 2, 1))->ToUtf8(), "2 Minuten 1 Sekunde");
    EXPECT_EQ(Game::DurationText::FormatHoursMinutesSeconds(span(3, 0, 59))->ToUtf8(), "3 Stunden 59 Sekunden");

    // The German words were kept at the first formatting above, so a later change of language does
    // not reach them.
    Localize("fr", {{"DurationHour", "heure"}});
    EXPECT_EQ(Game::DurationText::FormatHoursMinutes(span(1, 0, 0))->ToUtf8(), "1 Stunde ") << "the words are taken once";
}

TEST_F(TextWrappingTest, ADeepSearchPrefersADirectChildThenTheFirstSubtreeInChildOrder)
{
    // Without a parent the object stays at the top of the scene. The transform is returned so that
    // it can serve as the parent of the next call.
    auto make = [](const char* name, const Ref<ZelvoEngine::Transform>& parent) {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(WrapTestText(name));
        if (parent)
            object->get_transform()->set_parent(parent);
        return object->get_transform();
    };
    Ref<ZelvoEngine::Transform> root = make("Root", nullptr);
    Ref<ZelvoEngine::Transform> first = make("First", root);
    Ref<ZelvoEngine::Transform> second = make("Second", root);
    // The target under First lies one level deeper than the one under Second. A search level by
    // level would find the second, so the result tells the two orders apart.
    Ref<ZelvoEngine::Transform> deepInFirst = make("Target", make("Deeper", first));
    Ref<ZelvoEngine::Transform> inSecond = make("Target", second);
    EXPECT_TRUE(Game::TransformSearch::FindDeep(root, WrapTestText("Target")) == deepInFirst) << "the first child's whole subtree first";
    // Added last, after both deeper targets exist, so neither age nor child order can explain why
    // it is found.
    Ref<ZelvoEngine::Transform> direct = make("Target", root);
    EXPECT_TRUE(Game::TransformSearch::FindDeep(root, WrapTestText("Target")) == direct) << "a direct child wins";
    EXPECT_TRUE(Game::TransformSearch::FindDeep(second, WrapTestText("Target")) == inSecond);
    EXPECT_FALSE(Game::TransformSearch::FindDeep(root, WrapTestText("Nowhere")));
    EXPECT_FALSE(Game::TransformSearch::FindDeep(nullptr, WrapTestText("Target")));

    Ref<ZelvoEngine::GameObject> prefab = ZelvoEngine::GameObject::Create(WrapTestText("Prefab"));
    Ref<ZelvoEngine::Transform> made = Game::TransformSearch::FindOrCreateChild(
        root, WrapTestText("Made"), prefab, ZelvoEngine::Vector3(1, 2, 3), ZelvoEngine::Quaternion::get_identity());
    // The copy takes the name asked for, not the prefab's, which is what lets the second call find
    // it.
    EXPECT_EQ(made->get_name()->ToUtf8(), "Made");
    EXPECT_TRUE(made->get_parent() == root);
    EXPECT_FLOAT_EQ(made->get_position().y, 2.0f);
    // The position differs from the first call, yet the existing child comes back.
    EXPECT_TRUE(Game::TransformSearch::FindOrCreateChild(root, WrapTestText("Made"), prefab, {}, ZelvoEngine::Quaternion::get_identity()) ==
                made)
        << "found, not made again";
    // Neither object is in m_Hosts, so they are destroyed by hand. The prefab has no parent and
    // needs its own call; the root takes its children with it.
    ZelvoEngine::Object::DestroyImmediate(prefab.Get());
    ZelvoEngine::Object::DestroyImmediate(root->get_gameObject().Get());
}

}  // namespace textwrappingtests
