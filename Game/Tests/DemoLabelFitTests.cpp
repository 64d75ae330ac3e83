// Every text label of the demo fits its box in both of the demo's languages. The compiled demo is
// played in this process on a German system, scene by scene; each text label found there (shown or
// hidden, in the scene or in a prefab) shows its key's text in English and in German through the
// label itself, and its text mesh, laid out by the engine with that language's font, must lie
// within its box: the nearest drawn face (a sprite or a nine-piece frame) under the label's
// ancestors that holds the text's middle, less a twentieth of its width at either side for the
// face's rim; or, for a label on no face, the view of the camera that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Classes/PlatformUtilities.h"
#include "Classes/ShellScreen.h"
#include "Game/Menus/NinePieceFrame.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/AtlasSprite.h"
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

namespace demolabelfittests
{
using managed::Ref;

struct WorldRect
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float Width() const { return x1 - x0; }
    float Area() const { return (x1 - x0) * (y1 - y0); }
    float MiddleX() const { return (x0 + x1) / 2; }
    float MiddleY() const { return (y0 + y1) / 2; }
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    void Grow(const WorldRect& more)
    {
        x0 = std::min(x0, more.x0);
        y0 = std::min(y0, more.y0);
        x1 = std::max(x1, more.x1);
        y1 = std::max(y1, more.y1);
    }
};

Transform* TransformOf(const GameObject& object) { return static_cast<Transform*>(object.QueryTransform()); }

std::string PathOf(const GameObject& object)
{
    std::string path = object.GetName();
    for (Transform* t = TransformOf(object)->GetParent(); t != nullptr; t = t->GetParent())
        path = std::string(t->GetGameObjectPtr()->GetName()) + "/" + path;
    return path;
}

// What the object draws, in the world's x and y: its text mesh's own mesh, else its filter's.
bool DrawnRect(const GameObject& object, WorldRect& rect)
{
    Mesh* mesh = nullptr;
    if (auto* text = static_cast<TextMesh*>(object.QueryComponentExactClass(kTextMeshClassID)))
        mesh = text->GetMesh();
    else if (auto* filter = static_cast<MeshFilter*>(object.QueryComponentExactClass(kMeshFilterClassID)))
        mesh = filter->GetSharedMeshPPtr().Get();
    if (mesh == nullptr)
        return false;
    const AABB& bounds = mesh->GetBounds();
    if (bounds.extents.x <= 0 && bounds.extents.y <= 0)
        return false;
    const Transform& transform = *TransformOf(object);
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f local(bounds.center.x + ((corner & 1) ? bounds.extents.x : -bounds.extents.x),
                             bounds.center.y + ((corner & 2) ? bounds.extents.y : -bounds.extents.y), bounds.center.z);
        const Vector3f world = transform.TransformPoint(local);
        const WorldRect point{world.x, world.y, world.x, world.y};
        if (corner == 0)
            rect = point;
        rect.Grow(point);
    }
    return true;
}

bool HasScript(const GameObject& object, managed::Class* klass)
{
    for (int i = 0; i < object.GetComponentCount(); ++i)
        if (object.GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            if (auto* behaviour = static_cast<MonoBehaviour*>(object.GetComponentPtrAtIndex(i)))
                if (managed::Object* instance = behaviour->GetInstance(); instance && instance->GetClass()->IsSubclassOf(klass))
                    return true;
    return false;
}

// Everything drawn at or below t.
bool SubtreeRect(const Transform& t, WorldRect& rect, bool any = false)
{
    WorldRect own;
    if (DrawnRect(*t.GetGameObjectPtr(), own))
    {
        if (!any)
            rect = own;
        rect.Grow(own);
        any = true;
    }
    for (int i = 0; i < t.GetChildCount(); ++i)
        any = SubtreeRect(*t.GetChild(i), rect, any);
    return any;
}

struct Box
{
    WorldRect rect;
    std::string name;
};

// The face that t draws (a nine-piece frame counts whole), when it holds the point and is no
// smaller than the words (a smaller drawing there, an icon or a spinner, is not their box).
bool FaceAt(const Transform& t, float x, float y, float wordsArea, Box& face)
{
    const GameObject& object = *t.GetGameObjectPtr();
    const bool drawn = HasScript(object, Game::NinePieceFrame::StaticClass())
                           ? SubtreeRect(t, face.rect)
                           : object.QueryComponentExactClass(kTextMeshClassID) == nullptr && DrawnRect(object, face.rect);
    face.name = PathOf(object);
    return drawn && face.rect.Holds(x, y) && face.rect.Area() >= wordsArea;
}

// The smallest face that holds the words' middle, of the nearest ancestor that has one among
// itself and its children.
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
        for (int i = 0; i < level->GetChildCount(); ++i)
            if (level->GetChild(i) != own && FaceAt(*level->GetChild(i), x, y, words.Area(), face))
                found.push_back(face);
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

template <class T>
std::vector<Ref<T>> AllScripts()
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, true);
    std::vector<Ref<T>> found;
    for (Object* object : behaviours)
        if (managed::Object* instance = static_cast<MonoBehaviour*>(object)->GetInstance())
            if (instance->GetClass()->IsSubclassOf(T::StaticClass()))
                found.push_back(Ref<T>(static_cast<T*>(instance)));
    return found;
}

GameObject* GameObjectOf(const Ref<ZelvoEngine::MonoBehaviour>& behaviour)
{
    auto* native = static_cast<MonoBehaviour*>(ScriptingWrapperToObject(behaviour.Get(), kMonoBehaviourClassID));
    return native != nullptr ? native->GetGameObjectPtr() : nullptr;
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

    // Every label of the loaded scene (and of the prefabs loaded with it) not checked yet.
    void CheckLabels()
    {
        ASSERT_NO_FATAL_FAILURE(BuildFaces());
        for (const Ref<Game::TextLabel>& label : AllScripts<Game::TextLabel>())
        {
            const GameObject* object = GameObjectOf(label);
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
        const std::string shown = label->textMesh->get_text()->ToUtf8();
        WorldRect words;
        if (shown.empty() || !DrawnRect(object, words))
            return;
        ++m_Measured[code];
        Box box;
        if (FaceOf(object, words, box))
        {
            const float rim = box.rect.Width() / 20;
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

    // Both languages of the labels the demo is known to show were measured.
    void ExpectMeasured(const std::vector<std::string>& paths) const
    {
        for (const std::string& path : paths)
            for (const char* code : {"en", "de"})
                EXPECT_TRUE(m_Checked.count(path + " " + code)) << path << " (" << code << ") was not found";
        EXPECT_GT(m_Measured.count("en") ? m_Measured.at("en") : 0, 0);
        EXPECT_EQ(m_Measured.count("en") ? m_Measured.at("en") : 0, m_Measured.count("de") ? m_Measured.at("de") : 0);
    }

    int32_t m_TextureLimit = 0;
    std::map<std::string, bool> m_Checked;
    std::map<std::string, int> m_Measured;
};
}  // namespace demolabelfittests

using demolabelfittests::DemoLabelFitTest;

// The game's start-up and its menu scenes: the main menu with its panels, the carousel, the grid,
// the story and the special scene with the credits.
TEST_F(DemoLabelFitTest, EveryLabelOfTheMenusFitsItsBoxInBothLanguages)
{
    ASSERT_NO_FATAL_FAILURE(Play("game"));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(CheckLabels());
    constexpr int kMenuScenes = 5;
    for (int scene = 1; scene <= kMenuScenes; ++scene)
    {
        ASSERT_NO_FATAL_FAILURE(LoadLevel(scene));
        // Long enough for the main menu's row of buttons to unfold.
        RunFrames(60);
        ASSERT_NO_FATAL_FAILURE(CheckLabels());
    }
    ExpectMeasured({"MainPanel/ButtonStack/PlayButton/Label", "Drawer/CreditsButton/Label", "Carousel/Row/FirstEpisode/Title",
                    "Read/Label", "FeedHint", "UnlockOffer/Confirm/Label"});
}

// A level's: its building and pause overlays, the parts guide, the results screen with its video
// offer, the sharing dialog.
TEST_F(DemoLabelFitTest, EveryLabelOfALevelFitsItsBoxInBothLanguages)
{
    ASSERT_NO_FATAL_FAILURE(Play("contraption-level"));
    RunFrames(60);
    ASSERT_NO_FATAL_FAILURE(CheckLabels());
    ExpectMeasured({"InterfacePanel/LevelCompletePanel/VideoOfferDialog/Close/Label", "InterfacePanel/Sharing/Close/Label",
                    "InterfacePanel/Panel/Overlays/PauseOverlay/Retry/Label"});
}
