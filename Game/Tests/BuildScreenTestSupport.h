#pragma once
// For the building screen's tests: a director scene with a world camera and an interface camera,
// part prefabs with tray icons, the level built on a grid of five columns, and pointer records
// handed to the screen.
#include <string>
#include <utility>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameTags.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/InputState.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Physics/BoxCollider.h"

namespace buildscreentests
{
using Game::BuildScreenController;
using Game::GameState;
using Game::PartBase;
using Game::PartCountEntry;
using Game::ProgressStore;
using Game::UiEvent;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

using Counts = std::vector<std::pair<int32_t, int32_t>>;

// An orthographic camera of ten units' height, ten units in front of the plane z = 0 at x.
inline std::string CameraObject(const char* name, const char* tag, float x)
{
    return R"(, {"name": ")" + std::string(name) + R"(", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(tag)) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [)" + std::to_string(x) +
           R"(, 0, -10]}}, {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5,
           "near clip plane": 0.3, "far clip plane": 100}}]})";
}

struct Pointer
{
    Vector3 at;
    bool down = false;
    bool held = false;
    bool up = false;
    bool rightDown = false;
    bool rightHeld = false;
};

class BuildScreenTest : public directortest::DirectorPlayerTest
{
protected:
    ~BuildScreenTest() override;

    // The scene with its two cameras; the level still to be prepared.
    void StartCameras()
    {
        ASSERT_NO_FATAL_FAILURE(StartScene("", CameraObject("World Camera", Game::kWorldCameraTag, 0) +
                                                   CameraObject("Interface Camera", Game::kInterfaceCameraTag, 1000)));
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({}));
    }

    // A part prefab of T and kind, allowed `count` times, whose renderer shows the tray icon.
    template <class T>
    Ref<T> Part(int32_t kind, int32_t count)
    {
        Ref<T> part = Prefab<T>("Part" + std::to_string(kind));
        part->kind = kind;
        part->get_gameObject()->template AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(IconMaterial());
        m_Data->partPrefabs->Add(part->get_gameObject());
        director->partAllowances->Add(managed::New<Game::PartAllowance>(kind, count));
        return part;
    }

    // The level is built on `rows` rows of five cells (x from -2 to 2) and the screen started in
    // the building state; every count change is recorded.
    void Build(int32_t rows = 2);

    Ref<PartCountEntry> Entry(int32_t kind) { return ui->FindPartEntry(kind); }
    Ref<PartBase> At(int32_t x, int32_t y) { return ui->get_Design()->GetPartAt(x, y); }
    void Place(int32_t kind, int32_t x, int32_t y) { ASSERT_TRUE(ui->TryPlaceNew(x, y, Entry(kind))) << kind; }

    // The screen point over a world point (x, y, 0).
    Vector3 Screen(float x, float y)
    {
        Ref<GameObject> camera = GameObject::FindGameObjectWithTag(S(Game::kWorldCameraTag));
        Vector3 point = camera->GetComponent<ZelvoEngine::Camera>()->WorldToScreenPoint(Vector3(x, y, 0));
        point.z = 0;
        return point;
    }
    Vector3 Pixels(Vector3 from, float dx, float dy) { return Vector3(from.x + dx, from.y + dy, 0); }

    void Handle(const Pointer& pointer)
    {
        Ref<Game::InputState> input = managed::New<Game::InputState>();
        input->active = true;
        input->down = pointer.down;
        input->held = pointer.held;
        input->up = pointer.up;
        input->rightDown = pointer.rightDown;
        input->rightHeld = pointer.rightHeld;
        input->x = pointer.at.x;
        input->y = pointer.at.y;
        ui->HandlePointerState(input);
    }
    void Press(Vector3 at) { Handle({at, true, true}); }
    void Move(Vector3 at) { Handle({at, false, true}); }
    void Release(Vector3 at) { Handle({at, false, false, true}); }
    void Tap(Vector3 at)
    {
        Press(at);
        Release(at);
    }

    // An arrow with a renderer and a collider, both switched as given.
    Ref<GameObject> Arrow(const char* name, bool enabled)
    {
        Ref<GameObject> arrow = GameObject::Create(S(name));
        arrow->AddComponent<ZelvoEngine::MeshRenderer>()->set_enabled(enabled);
        arrow->AddComponent<ZelvoEngine::BoxCollider>()->set_enabled(enabled);
        return arrow;
    }
    void GiveArrows(bool enabled)
    {
        ui->leftArrow = Arrow("Left", enabled);
        ui->rightArrow = Arrow("Right", enabled);
        ui->upArrow = Arrow("Up", enabled);
        ui->downArrow = Arrow("Down", enabled);
    }
    static bool Shown(const Ref<GameObject>& arrow)
    {
        return arrow->get_renderer()->get_enabled() && arrow->GetComponent<ZelvoEngine::Collider>()->get_enabled();
    }

    Ref<BuildScreenController> ui;
    Counts counts;
};

}  // namespace buildscreentests
