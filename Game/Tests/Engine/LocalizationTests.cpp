// The localisation manager over a document in the resources: the language chosen from the system
// language and the supported list, texts and their factors, fonts, lookups, and a reload on resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Settings/ShellSystemInfo.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

namespace localizationtests
{
using Game::LocalizationManager;
using managed::Ref;
using managed::String;

Ref<String> S(const char* text) { return String::FromUtf8(text); }
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// The system language that the hook reports. Tests change it before a start or a resume; 10 maps
// to "en".
int s_SystemLanguage = 10;

// Each entry has a purpose: "play" carries factors and appears twice, "quit" has no French
// element, and "blank" has an empty French one. The language settings name a font for French and
// "None" for English.
const char* const kDocument = R"(<Localization>
  <LanguageSettings><en><Font>None</Font></en><fr><Font>Serif</Font></fr></LanguageSettings>
  <Entry><Key>play</Key><en>Play</en><fr sizeFactor="1.5" spacingFactor="0.75">Jouer</fr></Entry>
  <Entry><Key>quit</Key><en>Quit</en></Entry>
  <Entry><Key>play</Key><en>Second</en><fr>Deuxieme</fr></Entry>
  <Entry><Key>blank</Key><en>Blank</en><fr></fr></Entry>
</Localization>)";

// Supplies the document through the fake resources and the system language through a hook. The
// hooks, the event handlers and the manager's instance are static, so the destructor clears them.
class LocalizationTest : public gametest::ResourcesFixture
{
protected:
    LocalizationTest()
    {
        ShellSystemInfoHooks hooks;
        // Reads the variable at each call, so a later change is seen without installing the hooks
        // again.
        hooks.getSystemLanguage = [] { return s_SystemLanguage; };
        SetShellSystemInfoHooks(hooks);
    }
    ~LocalizationTest() override
    {
        SetShellSystemInfoHooks(ShellSystemInfoHooks());
        Game::TypedEventHub<Game::LanguageChanged>::handlers = nullptr;
        LocalizationManager::instance = nullptr;
    }
    // Creates and wakes a manager. The language and the supported list must be in place before
    // Awake, which chooses the language and loads the texts; an exception thrown there passes on
    // to the caller.
    Ref<LocalizationManager> Started(int systemLanguage, std::vector<const char*> supported = {})
    {
        s_SystemLanguage = systemLanguage;
        Ref<LocalizationManager> manager = managed::New<LocalizationManager>();
        manager->supportedLanguages = managed::Array<Ref<String>>::New(static_cast<int32_t>(supported.size()));
        for (size_t i = 0; i < supported.size(); ++i)
            (*manager->supportedLanguages)[static_cast<int32_t>(i)] = S(supported[i]);
        manager->Awake();
        return manager;
    }
    // Without a code the lookup uses the current language.
    std::string TextOf(const Ref<LocalizationManager>& manager, const char* key, const char* code = nullptr)
    {
        return Utf8(manager->GetEntry(S(key), code ? S(code) : nullptr)->text);
    }
};

TEST_F(LocalizationTest, TheSystemLanguageMapsThroughTheTableAndTheSupportedList)
{
    struct Case
    {
        int32_t systemLanguage;
        const char* code;
    };
    // 10 is English itself, while 40 stands for a language with no row of its own, which falls
    // back to "en".
    for (Case item : {Case{1, "ar"}, Case{6, "zh"}, Case{14, "fr"}, Case{15, "de"}, Case{21, "it"}, Case{22, "ja"},
                      Case{27, "pl"}, Case{28, "pt"}, Case{30, "ru"}, Case{34, "es"}, Case{10, "en"}, Case{40, "en"}})
        EXPECT_EQ(Utf8(LocalizationManager::CodeOfSystemLanguage(item.systemLanguage)), item.code) << item.systemLanguage;

    StoreText(LocalizationManager::kDocumentPath, kDocument);
    Ref<LocalizationManager> japanese = Started(22);
    EXPECT_EQ(Utf8(japanese->get_CurrentLanguage()), "ja") << "no supported list: any language";
    EXPECT_EQ(TextOf(japanese, "quit"), "Quit") << "no Japanese texts: the default ones";
    // French is the system language but is not in the list, so the default "en" is used; in the
    // next line the list has it, in second place.
    EXPECT_EQ(Utf8(Started(14, {"en"})->get_CurrentLanguage()), "en");
    EXPECT_EQ(Utf8(Started(14, {"de", "fr"})->get_CurrentLanguage()), "fr");
}

TEST_F(LocalizationTest, TextsFactorsAndFonts)
{
    StoreText(LocalizationManager::kDocumentPath, kDocument);
    ::TextAsset& serif = StoreText(std::string(LocalizationManager::kFontPathPrefix) + "Serif", "a font stand-in");
    Ref<LocalizationManager> manager = Started(14);
    EXPECT_EQ(TextOf(manager, "play"), "Jouer") << "the first of two entries with one key wins";
    Ref<Game::LocalizedText> play = manager->GetEntry(S("play"), nullptr);
    // These come from the attributes of the French element of the first "play" entry; the second
    // entry has neither.
    EXPECT_EQ(play->sizeFactor, 1.5f);
    EXPECT_EQ(play->spacingFactor, 0.75f);
    // A missing element and an empty one differ: "quit" falls back to the English text, whereas
    // "blank" shows its key even though an English text exists.
    EXPECT_EQ(TextOf(manager, "quit"), "Quit") << "no French element: the default one";
    EXPECT_EQ(TextOf(manager, "blank"), "blank") << "an empty text shows its key, not the default text";
    EXPECT_EQ(TextOf(manager, "nothing"), "nothing");
    EXPECT_EQ(TextOf(manager, "play", "en"), "Play") << "the default code reads the default texts";
    // Compared by instance ID, because the managed font object and the stored asset are different
    // types for the same resource.
    EXPECT_EQ(manager->get_CurrentFont()->GetInstanceID(), serif.GetInstanceID());
    EXPECT_FALSE(manager->get_DefaultFont()) << "the default language needs no font";
}

TEST_F(LocalizationTest, AResumeWithAnotherSystemLanguageReloadsAndTellsTheLabels)
{
    StoreText(LocalizationManager::kDocumentPath, kDocument);
    Ref<LocalizationManager> manager = Started(10);
    std::vector<std::string> sent;
    // Its address serves as the handler's identity; the value is not used.
    static const int kKey = 0;
    Game::TypedEventHub<Game::LanguageChanged>::AddListener(Game::TypedEventHub<Game::LanguageChanged>::Handler::FromCallable(
        &kKey, [&](Game::LanguageChanged change) { sent.push_back(Utf8(change.language)); }));
    // False means that the game resumes. The manager compares the system language with the current
    // one and does nothing when they agree.
    manager->OnApplicationPause(false);
    EXPECT_TRUE(sent.empty()) << "the same language: nothing";
    s_SystemLanguage = 14;
    // The language has changed by now, but the manager waits for the resume to act on it.
    manager->OnApplicationPause(true);
    EXPECT_TRUE(sent.empty()) << "pausing does nothing";
    manager->OnApplicationPause(false);
    EXPECT_EQ(sent, std::vector<std::string>{"fr"});
    EXPECT_EQ(TextOf(manager, "play"), "Jouer");
    // The reload replaces the current texts only, so a lookup by the default code still finds the
    // English ones.
    EXPECT_EQ(TextOf(manager, "play", "en"), "Play") << "the default texts stay as first loaded";
}

// Loading stops at the first bad part with an exception, and entries read before it stay usable.
// The same asset is rewritten between the steps, so each start reads a new document.
TEST_F(LocalizationTest, BadDocumentsFailWithThePartsErrorsKeepingWhatWasRead)
{
    EXPECT_MANAGED_THROW(Started(10), managed::NullReferenceException) << "no document";
    ::TextAsset& document = StoreText(LocalizationManager::kDocumentPath, "<Other/>");
    EXPECT_MANAGED_THROW(Started(10), managed::NullReferenceException) << "no root";
    document.SetScriptText(R"(<Localization><Entry><Key>a</Key><en>A</en></Entry><Entry><Key>b</Key><fr>B</fr></Entry></Localization>)");
    // Made here and not through Started, which would not return the manager when Awake throws; the
    // reference is needed to look at the entries that were kept.
    Ref<LocalizationManager> manager = managed::New<LocalizationManager>();
    EXPECT_MANAGED_THROW(manager->Awake(), managed::NullReferenceException) << "an entry without a text of either language";
    EXPECT_EQ(TextOf(manager, "a"), "A") << "entries before it stay";
    document.SetScriptText(R"(<Localization><Entry><Key>a</Key><en>A</en></Entry><Entry><en>B</en></Entry></Localization>)");
    manager = managed::New<LocalizationManager>();
    EXPECT_MANAGED_THROW(manager->Awake(), managed::NullReferenceException) << "an entry without a key";
    EXPECT_EQ(TextOf(manager, "a"), "A");
    // A factor that is not a number is an error in the format and ends the load, unlike the
    // numeric but unusable factors, which are replaced with a warning.
    document.SetScriptText(R"(<Localization><Entry><Key>a</Key><en sizeFactor="1,5x">A</en></Entry></Localization>)");
    EXPECT_MANAGED_THROW(Started(10), managed::FormatException);
    document.SetScriptText("<Localization><Entry");
    // The base exception type is expected, so the test does not depend on which error the XML
    // reader raises.
    EXPECT_MANAGED_THROW(Started(10), managed::Exception) << "not XML";
}

TEST_F(LocalizationTest, FactorsThatAreNoSizeAreRefusedWithAWarningNamingTheEntry)
{
    struct Case
    {
        const char* attribute;
        const char* written;
        bool refused;
    };
    // 1e-45 is greater than zero but so small that a float can hold it only as a denormal, and it
    // is refused as a size too. The two accepted values differ from 1, so they cannot be mistaken
    // for the default.
    const Case cases[] = {{"sizeFactor", "NaN", true},     {"sizeFactor", "-1", true},
                          {"sizeFactor", "0", true},       {"sizeFactor", "Infinity", true},
                          {"sizeFactor", "-Infinity", true}, {"sizeFactor", "1e-45", true},
                          {"sizeFactor", "0.5", false},    {"spacingFactor", "NaN", true},
                          {"spacingFactor", "Infinity", true}, {"spacingFactor", "1.25", false}};
    ::TextAsset& document = StoreText(LocalizationManager::kDocumentPath, kDocument);
    for (const Case& c : cases)
    {
        document.SetScriptText("<Localization><Entry><Key>menu.odd</Key><en " + std::string(c.attribute) + "=\"" + c.written +
                               "\">Odd</en></Entry></Localization>");
        // Created for each case and before the start, because the warnings are written during the
        // load; lines of earlier cases are not counted.
        LogMessageCapture log;
        Ref<LocalizationManager> manager = Started(10);
        const Ref<Game::LocalizedText> entry = manager->GetEntry(S("menu.odd"), nullptr);
        const bool size = std::string(c.attribute) == "sizeFactor";
        const float read = size ? entry->sizeFactor : entry->spacingFactor;
        const std::string line = "the entry \"menu.odd\" in \"en\" has " + std::string(c.attribute) + "=\"" + c.written + "\"";
        if (c.refused)
        {
            // A refused factor becomes 1, and the entry itself stays.
            EXPECT_EQ(read, 1.0f) << c.attribute << " " << c.written;
            // Once for the texts, once for the default texts of the first load.
            EXPECT_EQ(log.CountContaining(line), 2u) << c.written;
        }
        else
        {
            EXPECT_NE(read, 1.0f) << c.attribute << " " << c.written;
            EXPECT_EQ(log.CountContaining("Texts: the entry"), 0u) << c.written;
        }
        EXPECT_EQ(size ? entry->spacingFactor : entry->sizeFactor, 1.0f) << "the other factor keeps its default";
        // Each case starts a new manager, so the previous one must not remain as the instance.
        LocalizationManager::instance = nullptr;
    }
}

TEST_F(LocalizationTest, AKeyWithoutATextShowsTheKeyWithOneWarningUntilAReload)
{
    StoreText(LocalizationManager::kDocumentPath, kDocument);
    Ref<LocalizationManager> manager = Started(14);
    // Begins after the load, so the counts below come from lookups and from the reload.
    LogMessageCapture log;
    EXPECT_EQ(TextOf(manager, "menu.missing"), "menu.missing");
    EXPECT_EQ(TextOf(manager, "menu.missing"), "menu.missing") << "asked again";
    EXPECT_EQ(TextOf(manager, "blank"), "blank") << "an empty text counts as none";
    EXPECT_EQ(TextOf(manager, "play"), "Jouer");
    // Two lookups of the missing key give one line, so the manager remembers which keys it has
    // reported.
    EXPECT_EQ(log.CountContaining("No text for the key \"menu.missing\" in the language \"fr\""), 1u);
    EXPECT_EQ(log.CountContaining("No text for the key \"blank\""), 1u);
    EXPECT_EQ(TextOf(manager, ""), "") << "an empty key: a label with nothing to say";
    // The total is one line for "menu.missing" and one for "blank"; the lookups of "play" and of
    // the empty key added none.
    EXPECT_EQ(log.CountContaining("No text for the key"), 2u) << "none for a key with a text or an empty key";

    // Reloading forgets which keys were reported. The capture is still the same, so the count for
    // the missing key goes from 1 to 2.
    manager->Reload();
    EXPECT_EQ(TextOf(manager, "menu.missing"), "menu.missing");
    EXPECT_EQ(log.CountContaining("No text for the key \"menu.missing\""), 2u) << "a reload reports it once more";
}

}  // namespace localizationtests
