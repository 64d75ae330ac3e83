// Every text of the demo fits its box, and a German system shows German words only. The compiled
// demo is played in this process on a German system, scene by scene. Each text label found there
// (shown or hidden, in the scene or in a prefab) shows its key's text in English and in German
// through the label itself; every other text mesh shows what the game wrote into it. Laid out by
// the engine with its font, each must lie within its box: the nearest drawn face (a sprite or a
// nine-piece frame) under its ancestors that holds the text's middle, less the face's rim (a tenth
// of its smaller side) at either end; or, for a text on no face, the view of the camera that shows
// it. Every word the game wrote must be a word of the German texts, and no key may lack its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/PlatformUtilities.h"
#include "Classes/ShellScreen.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Menus/NinePieceFrame.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/SharingDialogPanel.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DrawnRects.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptApi/Core/Transform.h"

namespace demolabelfittests
{
using managed::Ref;
using namespace drawnrects;

struct Box
{
    WorldRect rect;
    std::string name;
    float rim = 0;
};

// The face that t draws, when it holds the point and is no smaller than the words (a smaller
// drawing there, an icon or a spinner, is not their box). A sprite's rim is a tenth of its smaller
// side; a nine-piece frame's is as wide as its edges, by which the whole is wider than its centre.
bool FaceAt(const Transform& t, float x, float y, float wordsArea, Box& face)
{
    const GameObject& object = *t.GetGameObjectPtr();
    face.name = PathOf(object);
    if (HasScript(object, Game::NinePieceFrame::StaticClass()))
    {
        const auto* frame = static_cast<Game::NinePieceFrame*>(ScriptOf(object, Game::NinePieceFrame::StaticClass()));
        const Ref<ZelvoEngine::Transform> centre =
            frame->pieces && frame->pieces->GetLength() > Game::NinePieceFrame::kCentre ? (*frame->pieces)[Game::NinePieceFrame::kCentre] : nullptr;
        const GameObject* centreObject = centre ? GameObjectOf(centre.Get()) : nullptr;
        WorldRect inner;
        if (centreObject == nullptr || !DrawnRect(*centreObject, inner) || !SubtreeRect(t, face.rect))
            return false;
        face.rim = std::max(0.0f, (face.rect.Width() - inner.Width()) / 2);
    }
    else if (object.QueryComponentExactClass(kTextMeshClassID) != nullptr || !DrawnRect(object, face.rect))
        return false;
    else
        face.rim = std::min(face.rect.Width(), face.rect.y1 - face.rect.y0) / 10;
    return face.rect.Holds(x, y) && face.rect.Area() >= wordsArea;
}

// Whether every object from `from` up to `top` is shown on its own.
bool ShownUpTo(const Transform* from, const Transform* top)
{
    for (const Transform* t = from; t != nullptr; t = t->GetParent())
    {
        if (!t->GetGameObjectPtr()->IsActive())
            return false;
        if (t == top)
            break;
    }
    return true;
}

// The smallest face that holds the words' middle, of the nearest ancestor that has one among
// itself and its children. A face hidden beside words that are shown is drawn in their place
// instead of them (a lock instead of a level's number), not around them.
bool FaceOf(const GameObject& label, const WorldRect& words, Box& box)
{
    const float x = words.MiddleX(), y = words.MiddleY();
    const Transform* own = TransformOf(label);
    for (const Transform* level = own->GetParent(); level != nullptr; own = level, level = level->GetParent())
    {
        std::vector<Box> found;
        Box face;
        if (FaceAt(*level, x, y, words.Area(), face))
            found.push_back(face);
        const bool wordsShown = ShownUpTo(TransformOf(label), own);
        for (int i = 0; i < level->GetChildCount(); ++i)
        {
            const Transform* child = level->GetChild(i);
            if (child != own && (!wordsShown || child->GetGameObjectPtr()->IsActive()) && FaceAt(*child, x, y, words.Area(), face))
                found.push_back(face);
        }
        if (found.empty())
            continue;
        box = *std::min_element(found.begin(), found.end(),
                                [](const Box& a, const Box& b) { return a.rect.Area() < b.rect.Area(); });
        return true;
    }
    return false;
}

// The view of an enabled orthographic camera that draws the label's layer and holds the words'
// middle; on a page scrolled past the view, one that holds it across.
bool ViewOf(const GameObject& label, const WorldRect& words, Box& box)
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(kCameraClassID, &cameras, true);
    bool across = false;
    for (Object* object : cameras)
    {
        const auto* camera = static_cast<Camera*>(object);
        if (!camera->GetEnabled() || !camera->GetOrthographic() || (camera->GetCullingMask() & (1u << label.GetLayer())) == 0)
            continue;
        const Vector3f at = TransformOf(*camera->GetGameObjectPtr())->GetPosition();
        const float halfHeight = camera->GetOrthographicSize(), halfWidth = halfHeight * camera->GetAspect();
        const WorldRect view{at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight};
        const bool holds = view.Holds(words.MiddleX(), words.MiddleY());
        if (holds || (!across && words.MiddleX() >= view.x0 && words.MiddleX() <= view.x1))
        {
            box = {view, "the view of " + PathOf(*camera->GetGameObjectPtr())};
            across = true;
            if (holds)
                return true;
        }
    }
    return across;
}

// A copy of a prefab is the prefab's label again.
std::string WithoutClones(std::string path)
{
    for (size_t at; (at = path.find("(Clone)")) != std::string::npos;)
        path.erase(at, 7);
    return path;
}

class DemoLabelFitTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        uikit::UserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{"de"});
        PlatformUtilities::ResetSystemLanguageCache();
    }
    void TearDown() override
    {
        uikit::UserDefaults::Standard().Remove("AppleLanguages");
        PlatformUtilities::ResetSystemLanguageCache();
        GetDeviceCaps().maxTextureSize = m_TextureLimit;
    }

    void Play(const std::string& bundle)
    {
        uikit::Bundle::Main().SetPath(demobundles::Folder(bundle));
        ASSERT_NO_FATAL_FAILURE(Start());
        // The player program's window.
        SetRenderingScreenSize(960, 640);
        // The glyphs of every label in two languages at once: as many as a device's font texture
        // holds, not the null device's least.
        m_TextureLimit = GetDeviceCaps().maxTextureSize;
        GetDeviceCaps().maxTextureSize = 4096;
    }

    // Hidden faces have not woken: they are laid out and built as they would be when shown.
    static void BuildFaces()
    {
        for (const Ref<Game::NinePieceFrame>& frame : AllScripts<Game::NinePieceFrame>())
            frame->Layout();
        Ref<Game::SpriteAtlas> atlas = Game::SpriteAtlas::get_Instance();
        ASSERT_TRUE(atlas) << "the demo's sprite atlas";
        for (const Ref<Game::AtlasSprite>& sprite : AllScripts<Game::AtlasSprite>())
            if (!sprite->builtMesh)
                if (Ref<Game::SpriteDef> drawing = atlas->GetSprite(sprite->spriteId))
                    sprite->SetSprite(drawing, false);
    }

    // Every text of the loaded scene (and of the prefabs loaded with it) not checked yet; the words
    // the game wrote are German ones unless it was asked for English.
    void CheckTexts(bool writtenInGerman = true)
    {
        ASSERT_NO_FATAL_FAILURE(BuildFaces());
        CheckLabels();
        CheckWrittenTexts(writtenInGerman);
    }

    void CheckLabels()
    {
        for (const Ref<Game::TextLabel>& label : AllScripts<Game::TextLabel>())
        {
            const GameObject* object = GameObjectOf(label.Get());
            if (object == nullptr)
                continue;
            const std::string path = PathOf(*object);
            bool shown = false;
            for (const char* code : {"en", "de"})
                if (m_Checked.emplace(WithoutClones(path) + " " + code, true).second)
                {
                    CheckLabel(label, *object, path, code);
                    shown = true;
                }
            if (shown)
                Restore(label, *object);
        }
    }

    void CheckLabel(const Ref<Game::TextLabel>& label, const GameObject& object, const std::string& path, const std::string& code)
    {
        // The German system's own language, or the default language's texts and font.
        label->Apply(code == "de" ? Ref<managed::String>() : managed::String::FromUtf8(code.c_str()));
        // A text that names inline icons is shown with the icons in their place.
        if (label->textMesh->get_text()->ToUtf8().find('{') != std::string::npos)
            Game::InlineIconText::ApplyTo(label->textMesh);
        if (CheckFit(object, path, code, label->textMesh->get_text()->ToUtf8()))
            ++m_Measured[code];
    }

    // The texts the game wrote into text meshes of no label, as they are now.
    void CheckWrittenTexts(bool inGerman)
    {
        const std::set<std::string> german = GermanWords();
        ASSERT_TRUE(german.count("Spielen")) << "the German texts are read";
        std::vector<Object*> meshes;
        Object::FindObjectsOfType(kTextMeshClassID, &meshes, true);
        for (Object* found : meshes)
        {
            auto* mesh = static_cast<TextMesh*>(found);
            const GameObject* object = mesh->GetGameObjectPtr();
            if (object == nullptr || HasScript(*object, Game::TextLabel::StaticClass()) || mesh->GetText().empty())
                continue;
            const std::string path = PathOf(*object);
            if (!m_Checked.emplace(WithoutClones(path) + " written " + mesh->GetText(), true).second)
                continue;
            CheckFit(*object, path, "written", mesh->GetText());
            for (const std::string& word : WordsOf(mesh->GetText()))
                EXPECT_TRUE(!inGerman || german.count(word)) << path << " shows \"" << mesh->GetText() << "\" on a German system: \"" << word
                                                << "\" is no word of the German texts";
        }
    }

    // The words of every text of the current language (German).
    static std::set<std::string> GermanWords()
    {
        std::set<std::string> words;
        Ref<Game::LocalizationManager> manager = Game::LocalizationManager::get_Instance();
        if (!manager || !manager->texts)
            return words;
        const Ref<managed::List<Ref<Game::LocalizedText>>> entries = manager->texts->get_Values();
        for (const Ref<Game::LocalizedText>& entry : *entries)
            if (entry && entry->text)
                for (const std::string& word : WordsOf(entry->text->ToUtf8()))
                    words.insert(word);
        return words;
    }

    // Runs of letters (ASCII and the Latin letters beyond it, which German needs).
    static std::vector<std::string> WordsOf(const std::string& text)
    {
        std::vector<std::string> words;
        std::string word;
        for (size_t i = 0; i <= text.size(); ++i)
        {
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            if (std::isalpha(c) != 0 || c >= 0x80)
                word += static_cast<char>(c);
            else if (!word.empty())
            {
                words.push_back(word);
                word.clear();
            }
        }
        return words;
    }

    // Whether the text was measured; a misfit fails.
    bool CheckFit(const GameObject& object, const std::string& path, const std::string& code, const std::string& shown)
    {
        WorldRect words;
        if (shown.empty() || !DrawnRect(object, words))
            return false;
        Box box;
        if (FaceOf(object, words, box))
        {
            const float rim = box.rim;
            EXPECT_TRUE(words.x0 >= box.rect.x0 + rim && words.x1 <= box.rect.x1 - rim && words.y0 >= box.rect.y0 &&
                        words.y1 <= box.rect.y1)
                << Describe(path, code, shown, words) << " runs past its face " << box.name << ", " << box.rect.Width()
                << " wide from " << box.rect.x0 << " (" << box.rect.x0 + rim << " to " << box.rect.x1 - rim
                << " within its rim), " << box.rect.y0 << " to " << box.rect.y1 << " high";
        }
        else if (ViewOf(object, words, box))
            EXPECT_TRUE(words.x0 >= box.rect.x0 && words.x1 <= box.rect.x1)
                << Describe(path, code, shown, words) << " runs past " << box.name << ", " << box.rect.x0 << " to " << box.rect.x1;
        else
            ADD_FAILURE() << Describe(path, code, shown, words) << " is on no face and in no camera's view";
        return true;
    }

    static std::string Describe(const std::string& path, const std::string& code, const std::string& shown, const WorldRect& words)
    {
        char extent[96];
        std::snprintf(extent, sizeof extent, "%.2f to %.2f across, %.2f to %.2f high", words.x0, words.x1, words.y0, words.y1);
        return path + " (" + code + ") \"" + shown + "\", " + extent + ",";
    }

    // A prefab's (or a hidden clone's) label goes back to its key, which its copies take as theirs
    // when they wake; a woken one shows the current language again.
    static void Restore(const Ref<Game::TextLabel>& label, const GameObject& object)
    {
        if (!object.IsPersistent())
        {
            label->Apply(nullptr);
            return;
        }
        label->textMesh->set_text(label->key);
        label->textMesh->set_characterSize(label->baseCharacterSize);
        label->textMesh->set_lineSpacing(label->baseLineSpacing);
    }

    // Both languages of the labels the demo is known to show were measured, and every key had a text.
    void ExpectMeasured(const std::vector<std::string>& paths) const
    {
        EXPECT_EQ(m_Log.CountContaining("No text for the key"), 0u);
        for (const std::string& path : paths)
            for (const char* code : {"en", "de"})
                EXPECT_TRUE(m_Checked.count(path + " " + code)) << path << " (" << code << ") was not found";
        EXPECT_GT(m_Measured.count("en") ? m_Measured.at("en") : 0, 0);
        EXPECT_EQ(m_Measured.count("en") ? m_Measured.at("en") : 0, m_Measured.count("de") ? m_Measured.at("de") : 0);
    }

    // Whether a text the game wrote was checked, wherever it was.
    bool CheckedWritten(const std::string& text) const
    {
        const std::string tail = " written " + text;
        for (const auto& [key, checked] : m_Checked)
            if (key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }

    int32_t m_TextureLimit = 0;
    std::map<std::string, bool> m_Checked;
    std::map<std::string, int> m_Measured;
};
}  // namespace demolabelfittests

using demolabelfittests::DemoLabelFitTest;
using managed::Ref;

// The game's start-up and its menu scenes: the main menu with its panels, the carousel with the
// locked set's bubble (its count in the form the number needs), the grid, the story and the
// special scene with the credits.
TEST_F(DemoLabelFitTest, EveryLabelOfTheMenusFitsItsBoxInBothLanguages)
{
    ASSERT_NO_FATAL_FAILURE(Play("game"));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(CheckTexts());
    constexpr int kMenuScenes = 5;
    for (int scene = 1; scene <= kMenuScenes; ++scene)
    {
        ASSERT_NO_FATAL_FAILURE(LoadLevel(scene));
        // Long enough for the main menu's row of buttons to unfold.
        RunFrames(60);
        ASSERT_NO_FATAL_FAILURE(CheckTexts());
    }
    ExpectMeasured({"MainPanel/ButtonStack/PlayButton/Label", "Drawer/CreditsButton/Label", "Carousel/Row/FirstEpisode/Title",
                    "Read/Label", "FeedHint", "UnlockOffer/Confirm/Label", "Carousel/Row/SecondEpisode/Bubble/Body/Text"});
    // What the game writes: the credits' lines, the locked set's requirement.
    for (const char* written : {"Mitwirkende", "Allen, die gespielt haben", "0/3 Sterne"})
        EXPECT_TRUE(CheckedWritten(written)) << written;
}

// A level's: its building and pause overlays, the parts guide, the results screen with its video
// offer, and the post the sharing dialog shares for level 1 of an episode: the level's name as the
// grid shows it and its time as the results screen's clock does (the dialog's text view wraps it).
TEST_F(DemoLabelFitTest, EveryLabelOfALevelFitsItsBoxInBothLanguages)
{
    ASSERT_NO_FATAL_FAILURE(Play("contraption-level"));
    RunFrames(60);
    Ref<Game::LevelContext> context = Game::LevelContext::get_Instance();
    ASSERT_TRUE(context);
    context->levelSource = static_cast<int32_t>(Game::LevelSource::EpisodeLevel);
    context->levelPosition = 0;
    // The first level's post, and the longest of the demo's levels: a level of two digits over the
    // clock's longest time; in both languages.
    struct Post
    {
        int32_t position;
        float seconds;
        const char* code;
        const char* text;
    };
    const Post posts[] = {{0, 7.956f, "de", "Ich habe Level 1 in 00:07:95 geschafft!"},
                          {11, 3599.999f, "de", "Ich habe Level 10 in 59:59:99 geschafft!"},
                          {0, 7.956f, "en", "I finished Level 1 in 00:07:95!"},
                          {11, 3599.999f, "en", "I finished Level 10 in 59:59:99!"}};
    for (const Post& shared : posts)
    {
        SCOPED_TRACE(shared.text);
        context->levelPosition = shared.position;
        // The German system's own language, or the default one.
        const Ref<managed::String> code = std::string(shared.code) == "de" ? nullptr : managed::String::FromUtf8(shared.code);
        const Ref<managed::String> post =
            Game::SharingDialogPanel::PostFor(Game::SharingDialogPanel::ShownLevelName(code), shared.seconds, code);
        EXPECT_EQ(post->ToUtf8(), shared.text);
    }
    for (const bool german : {true, false})
        ASSERT_NO_FATAL_FAILURE(CheckTexts(german));
    ExpectMeasured({"InterfacePanel/LevelCompletePanel/VideoOfferDialog/Close/Label", "InterfacePanel/Panel/Overlays/PauseOverlay/Retry/Label"});
}
