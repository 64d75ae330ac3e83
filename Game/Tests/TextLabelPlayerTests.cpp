// Text labels in the player over the engine's text meshes and fonts: the authored text as the key,
// factors taken from the authored size and spacing, the suffix and colour kept across a language
// change, and the font kept when the new language has none.
#include <gtest/gtest.h>

#include <map>

#include "Game/Framework/RendererMaterials.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

namespace textlabelplayertests
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Color;

Ref<String> Str(const char* text) { return String::FromUtf8(text); }
// A null text becomes a readable word, so a failed comparison reports it instead of calling a
// method on null.
std::string LabelUtf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// Material colours per renderer and the material last given to each, over the engine's fonts.
class RecordedMaterials final : public Game::RendererMaterials
{
public:
    // operator[] adds an empty entry for a renderer not seen before. A test that finds shared
    // empty therefore knows that no material was set and none was asked for.
    Ref<ZelvoEngine::Object> GetSharedMaterial(const Ref<ZelvoEngine::Renderer>& renderer) override { return shared[renderer.Get()]; }
    // Resetting the colour to white makes a lost colour visible: a label has to put its own colour
    // back after the material is set.
    void SetSharedMaterial(const Ref<ZelvoEngine::Renderer>& renderer, const Ref<ZelvoEngine::Object>& material) override
    {
        shared[renderer.Get()] = material;
        colours[renderer.Get()] = Color(1, 1, 1, 1);  // a new material brings its own colour
    }
    void DestroySharedMaterials(const Ref<ZelvoEngine::Renderer>&) override {}
    Ref<ZelvoEngine::Object> CreateMaterial(const Ref<String>&, const Ref<ZelvoEngine::Object>&) override { return {}; }
    Ref<ZelvoEngine::Object> GetMainTexture(const Ref<ZelvoEngine::Object>&) override { return {}; }
    Color GetColor(const Ref<ZelvoEngine::Renderer>& renderer) override { return colours[renderer.Get()]; }
    void SetColor(const Ref<ZelvoEngine::Renderer>& renderer, Color colour) override { colours[renderer.Get()] = colour; }
    void GetTextureSize(const Ref<ZelvoEngine::Object>&, int32_t& width, int32_t& height) override { width = height = 0; }

    std::map<ZelvoEngine::Renderer*, Ref<ZelvoEngine::Object>> shared;
    std::map<ZelvoEngine::Renderer*, Color> colours;
};

// Writes two assets, a material and the font that refers to it by ID: "Sans" gives "SansMaterial"
// and "Sans". The reference gives each font a material of its own for a label to take over.
std::string FontAsset(const char* id)
{
    return std::string(R"({"class": "Material", "id": ")") + id + R"(Material", "fields": {"m_Name": ")" + id +
           R"( Material"}}, {"class": "Font", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id +
           R"(", "m_FontSize": 16, "m_DefaultMaterial": {"ref": ")" + id + R"(Material"}}})";
}

// The script is stored disabled, so the frame run in SetUp does not call its Start and each test
// chooses the moment. The size 2 and line spacing 0.5 are the authored values that the language
// factors multiply.
std::string TextObject(const char* name, const char* script, const char* text, const char* font)
{
    const std::string mesh = std::string(R"({"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Text": ")") + text +
                             R"(", "m_CharacterSize": 2, "m_LineSpacing": 0.5, "m_Font": {"ref": ")" + font + R"("}}})";
    return gametest::ScriptObject(name, script, R"("m_Enabled": 0)", mesh);
}

Ref<Game::LocalizedText> LabelEntry(const char* text, float sizeFactor = 1, float spacingFactor = 1)
{
    Ref<Game::LocalizedText> entry = managed::New<Game::LocalizedText>(Str(text));
    entry->sizeFactor = sizeFactor;
    entry->spacingFactor = spacingFactor;
    return entry;
}

// The texts of one language as the manager holds them once read.
Ref<Game::LocalizationManager::TextTable> LabelTexts(const char* code)
{
    // Only French "play" has factors other than 1. Any code besides "en" and "fr" gets a table
    // with "play" alone.
    Ref<Game::LocalizationManager::TextTable> table = managed::New<Game::LocalizationManager::TextTable>();
    const std::string language = code;
    if (language == "en")
    {
        table->Add(Str("play"), LabelEntry("Play"));
        table->Add(Str("menu"), LabelEntry("Menu"));
        table->Add(Str("left.one"), LabelEntry("{0} of {1} left"));
    }
    else if (language == "fr")
    {
        table->Add(Str("play"), LabelEntry("Jouer", 1.5f, 2));
        table->Add(Str("menu"), LabelEntry("Carte"));
        table->Add(Str("left.one"), LabelEntry("encore {0} sur {1}"));
    }
    else
        table->Add(Str("play"), LabelEntry("Spielen"));
    return table;
}

// One label under test, a second object that only supplies another loaded font, and a localisation
// manager whose tables are filled by hand.
class TextLabelPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string level = TextObject("Label", "TextLabel", "play", "Sans") + ", " +
                                  TextObject("Other", "TextLabel", "menu", "Serif");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"TextLabel"}, level, {}, FontAsset("Sans") + ", " + FontAsset("Serif"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        label = Find<Game::TextLabel>("Label");
        ASSERT_TRUE(label);
        mesh = label->GetComponent<ZelvoEngine::TextMesh>();
        serif = Find<Game::TextLabel>("Other")->GetComponent<ZelvoEngine::TextMesh>()->get_font();
        ASSERT_TRUE(mesh && serif);
        // The previous implementation is kept for TearDown: the recorder is a member of the
        // fixture and must not stay installed once the fixture is gone.
        previous = Game::RendererMaterials::Install(&materials);

        manager = gametest::InactiveManager<Game::LocalizationManager>("Localization");
        manager->currentLanguage = Str("en");
        manager->texts = LabelTexts("en");
        // A table of its own for the default language. SwitchTo replaces only texts, so English
        // stays available after a change.
        manager->defaultTexts = LabelTexts("en");
        Game::LocalizationManager::instance = manager;
    }
    // The installed materials, the event handlers and the manager instance are static and outlive
    // a test; left in place, they would reach the next one.
    void TearDown() override
    {
        Game::RendererMaterials::Install(previous);
        Game::TypedEventHub<Game::LanguageChanged>::handlers = nullptr;
        Game::LocalizationManager::instance = nullptr;
    }
    // The manager switches language as it does on resume, with the language's font.
    void SwitchTo(const char* code, const Ref<ZelvoEngine::Font>& font)
    {
        // The manager is brought up to date before the event goes out, because the labels read the
        // new texts and font from it while they handle the event. A null font means the language
        // has none.
        manager->currentLanguage = Str(code);
        manager->texts = LabelTexts(code);
        manager->currentFont = font;
        Game::TypedEventHub<Game::LanguageChanged>::Send(Game::LanguageChanged(Str(code)));
    }
    Ref<ZelvoEngine::Renderer> Renderer() { return label->GetComponent<ZelvoEngine::Renderer>(); }

    RecordedMaterials materials;
    Game::RendererMaterials* previous = nullptr;
    Ref<Game::LocalizationManager> manager;
    Ref<Game::TextLabel> label;
    Ref<ZelvoEngine::TextMesh> mesh;
    Ref<ZelvoEngine::Font> serif;
};
}  // namespace textlabelplayertests

using namespace textlabelplayertests;

TEST_F(TextLabelPlayerTest, ShowsTheKeysTextWithItsFactorsNeverCompounding)
{
    // The call throws but the suffix is already stored by then: Start shows "Play!" below without
    // a second SetSuffix.
    EXPECT_MANAGED_THROW(label->SetSuffix(Str("!")), managed::NullReferenceException) << "before the first Apply";
    label->Start();
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Play!");
    EXPECT_FLOAT_EQ(mesh->get_characterSize(), 2.0f);

    SwitchTo("fr", nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Jouer!") << "the suffix survives the change";
    // 2 * 1.5 = 3 for the size and 0.5 * 2 = 1 for the spacing.
    EXPECT_FLOAT_EQ(mesh->get_characterSize(), 3.0f);
    EXPECT_FLOAT_EQ(mesh->get_lineSpacing(), 1.0f);
    // Applying the same text again shows compounding if there is any: from the shown size it would
    // be 3 * 1.5 = 4.5.
    label->Apply(nullptr);
    EXPECT_FLOAT_EQ(mesh->get_characterSize(), 3.0f) << "factors apply to the authored size, not the shown one";
    EXPECT_EQ(LabelUtf8(mesh->get_font()->get_name()), "Sans") << "no font for the language: the mesh keeps its own";
    EXPECT_TRUE(materials.shared.empty());

    label->SetSuffix(Str(""));
    // LocalizeCurrentText takes whatever the mesh shows as the new key, which is how other code
    // changes a label's text. The suffix was cleared first, so the results show the bare text.
    mesh->set_text(Str("menu"));
    label->LocalizeCurrentText(nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Carte") << "a key written by a menu";
    label->LocalizeCurrentText(nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Carte") << "the shown text is no key: shown unchanged";
    EXPECT_FLOAT_EQ(mesh->get_characterSize(), 2.0f) << "a text that is no key has factors of 1";
    label->LocalizeCurrentText(Str("en"));
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Carte");
}

TEST_F(TextLabelPlayerTest, ALanguageFontBringsItsMaterialAndTheLabelKeepsItsColour)
{
    label->Start();
    // Set after Start, as a game would tint a label already on show.
    materials.SetColor(Renderer(), Color(1, 0, 0, 1));
    SwitchTo("de", serif);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Spielen");
    EXPECT_TRUE(mesh->get_font() == serif);
    EXPECT_TRUE(materials.shared[Renderer().Get()] == serif->get_material());
    const Color colour = materials.GetColor(Renderer());
    EXPECT_EQ(colour.r, 1.0f);
    // This is the check that counts: red is 1 in white as well, but green would be 1 if the new
    // material's white had stayed.
    EXPECT_EQ(colour.g, 0.0f) << "red stays red";

    // Called directly, so the label is unsubscribed but still exists and can be used for the check
    // without a manager.
    label->OnDestroy();
    SwitchTo("fr", nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Spielen") << "unsubscribed";
    Game::LocalizationManager::instance = nullptr;
    EXPECT_MANAGED_THROW(label->Apply(nullptr), managed::NullReferenceException) << "no localisation manager";
    // The failed Apply left the shown text alone: the exception comes before anything is written
    // to the mesh.
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Spielen");
}

// A screen's OnEnable may localise a label below it before the label woke: the label takes its mesh
// then, and its own waking later neither retakes the key nor listens twice.
TEST_F(TextLabelPlayerTest, ALabelLocalisedBeforeItWakesShowsTheTextAndListensOnce)
{
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Str("Late"));
    // Deactivated before the components are added, since a component added to an active object
    // wakes at once.
    host->SetActive(false);
    Ref<ZelvoEngine::TextMesh> late = host->AddComponent<ZelvoEngine::TextMesh>();
    Ref<Game::TextLabel> lateLabel = host->AddComponent<Game::TextLabel>();
    late->set_text(Str("menu"));
    lateLabel->LocalizeCurrentText(nullptr);
    EXPECT_EQ(LabelUtf8(late->get_text()), "Menu");
    // Works here, unlike on a fresh label in the first test, because LocalizeCurrentText has
    // already applied a text.
    lateLabel->SetSuffix(Str(" 2"));
    EXPECT_EQ(LabelUtf8(late->get_text()), "Menu 2");

    // Waking happens while the mesh shows "Menu 2". Had that been taken as the key, no table would
    // hold it and the French text would not appear after the switch.
    host->SetActive(true);
    SwitchTo("fr", nullptr);
    EXPECT_EQ(LabelUtf8(late->get_text()), "Carte 2") << "the key stays the one localised, not the shown text";
    // One OnDestroy must end all listening. With a second subscription left over, the switch to
    // English would show "Menu 2".
    lateLabel->OnDestroy();
    SwitchTo("en", nullptr);
    EXPECT_EQ(LabelUtf8(late->get_text()), "Carte 2") << "one listener, removed once";
}

// Words with numbers: a label fills its text's placeholders with its arguments, before its suffix,
// in every language it changes to; the key of a count is the key's form for that count.
TEST_F(TextLabelPlayerTest, ALabelsArgumentsFillItsTextsPlaceholdersAcrossALanguageChange)
{
    label->Start();
    label->SetSuffix(Str("!"));
    // CountedKey("left", 1) is "left.one", whose English text is "{0} of {1} left". The arguments
    // are set before the text is localised, so the first showing is already filled in.
    mesh->set_text(Game::LocalizationManager::CountedKey("left", 1));
    Ref<managed::Array<Ref<String>>> arguments = managed::Array<Ref<String>>::New(2);
    (*arguments)[0] = Str("1");
    (*arguments)[1] = Str("5");
    label->SetArguments(arguments);
    label->LocalizeCurrentText(nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "1 of 5 left!");
    // Nothing is set again here: the label keeps its arguments and fills them into the French
    // text, with the suffix after them.
    SwitchTo("fr", nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "encore 1 sur 5!");
    label->SetArguments(nullptr);
    mesh->set_text(Str("menu"));
    label->LocalizeCurrentText(nullptr);
    EXPECT_EQ(LabelUtf8(mesh->get_text()), "Carte!") << "no arguments: the text as it is";

    // Only a count of exactly 1 takes the "one" form; 0 and negative counts take "other".
    for (const auto& [count, key] : {std::pair{1, "left.one"}, {0, "left.other"}, {2, "left.other"}, {-1, "left.other"}})
        EXPECT_EQ(LabelUtf8(Game::LocalizationManager::CountedKey("left", count)), key) << count;
    // FormatText uses the key as given and does not choose a form by count: 2 still fills the
    // "left.one" text, in French, the current language.
    EXPECT_EQ(LabelUtf8(Game::LocalizationManager::FormatText(Str("left.one"), 2, 7)), "encore 2 sur 7");
    EXPECT_EQ(LabelUtf8(Game::LocalizationManager::Translate(Str("menu"), Str("en"))), "Menu") << "the default language's";
    Game::LocalizationManager::instance = nullptr;
    // Unlike a label's Apply, which throws without a manager, the static look-up falls back to the
    // key.
    EXPECT_EQ(LabelUtf8(Game::LocalizationManager::Translate(Str("menu"))), "menu") << "no manager: the key";
}
