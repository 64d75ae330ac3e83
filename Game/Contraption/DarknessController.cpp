/*
 * Drives the darkness of a level from three inputs: Setup, the lights switch and game state
 * events. Setup clones the prefabs and raises the ready flag, before which toggles and state
 * changes are ignored. State 6 turns the grid light off and attaches lights to objects in the
 * scene; state 1 turns the grid light back on and may undo the switch. Both routes, like the
 * switch, end in RefreshMask, whose deferred form waits for the end of the frame so that one
 * rebuild sees the lights already changed.
 */
#include "Game/Contraption/DarknessController.h"

#include <algorithm>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DarknessMask.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::DarknessController, Game::kGameImage, "", "DarknessController")
{
    MANAGED_FIELD(overlayMaterialDark);
    MANAGED_FIELD(overlayMaterialLit);
    MANAGED_FIELD(maskParamsDark);
    MANAGED_FIELD(maskParamsLit);
    MANAGED_FIELD(restoreAfterRun).Private().NotSerialized();
    MANAGED_FIELD(ready).Private().NotSerialized();
    MANAGED_FIELD(lightsOn).Private().NotSerialized();
    MANAGED_FIELD(mask).Private().NotSerialized();
    MANAGED_FIELD(lightPrefab).Private().NotSerialized();
    MANAGED_FIELD(director).Private().NotSerialized();
    MANAGED_FIELD(gridLight).Private().NotSerialized();
    MANAGED_FIELD(overlay).Private().NotSerialized();
    MANAGED_FIELD(litOverlay).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Setup);
    MANAGED_METHOD(IsLightsOn);
    MANAGED_METHOD(ToggleLights);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(RefreshMask);
    MANAGED_METHOD(DeferredRebuild).Private();
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;

Ref<GameObject> DarknessController::LoadPrefab(const char* name)
{
    return managed::As<GameObject>(ZelvoEngine::Resources::Load(String::FromUtf8(name)));
}

Ref<Transform> DarknessController::ViewTransform()
{
    Ref<GameCameraController> view = SceneRefs::GetTrackedObject();
    return view ? view->get_transform() : nullptr;
}

namespace
{
// Null passes through, so a prefab that failed to load shows up as a missing clone, which the
// callers test.
Ref<GameObject> CloneOf(const Ref<GameObject>& prefab)
{
    return prefab ? managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get())) : nullptr;
}

// The parent is set first, because the offset is meant relative to it. The object must be
// non-null; the parent may be null.
void PlaceUnder(const Ref<GameObject>& object, const Ref<Transform>& parent, Vector3 local)
{
    if (parent)
        object->get_transform()->set_parent(parent);
    object->get_transform()->set_localPosition(local);
}
}  // namespace

void DarknessController::Start()
{
    litOverlay = CloneOf(LoadPrefab(kLitOverlayPrefab));
    if (!litOverlay)
        return;
    PlaceUnder(litOverlay, ViewTransform(), Vector3(0, 0, 0.5f));
    litOverlay->SetActive(false);
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<DarknessController>(this), &DarknessController::OnGameStateChanged));
}

void DarknessController::OnDestroy()
{
    // The handler is built anew from the same object and method, which is what identifies the one
    // added in Start.
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<DarknessController>(this), &DarknessController::OnGameStateChanged));
}

// Half the longer side plus a margin of one: 4 rows and 7 columns give 3.5 + 1 = 4.5.
float DarknessController::GridLightSize(int32_t rows, int32_t columns)
{
    return static_cast<float>(std::max(rows, columns)) * 0.5f + 1.0f;
}

// Centres the light over the cells, with the origin in the middle of the bottom row. Four rows
// span heights 0 to 3, so the centre is 2 - 0.5 = 1.5 above the origin. An even number of columns
// has its centre between two cells, hence the half step to the right.
Vector3 DarknessController::GridLightPosition(Vector3 origin, int32_t rows, int32_t columns)
{
    Vector3 at = origin + Vector3(0, 0.5f * static_cast<float>(rows), 0) - Vector3(0, 0.5f, 0);
    if (columns % 2 == 0)
        at = at + Vector3(0.5f, 0, 0);
    return at;
}

// Prefers the design contraption's position, then the director's, then the world origin.
Vector3 DarknessController::BuildAreaOrigin() const
{
    Ref<Contraption> design = director ? director->get_DesignContraption() : nullptr;
    if (design)
        return design->get_transform()->get_position();
    return director ? director->get_transform()->get_position() : Vector3(0, 0, 0);
}

void DarknessController::Setup(Ref<GameplayDirector> owner)
{
    director = std::move(owner);
    Ref<Transform> view = ViewTransform();
    overlay = CloneOf(LoadPrefab(kOverlayPrefab));
    if (overlay)
        PlaceUnder(overlay, view, Vector3(0, 0, 2.5f));
    lightPrefab = LoadPrefab(kLightPrefab);
    Ref<GameObject> maskObject = CloneOf(LoadPrefab(kMaskPrefab));
    mask = maskObject ? maskObject->GetComponent<DarknessMask>() : nullptr;
    if (!mask)
    {
        // Without a mask the controller still counts as ready, so the switch keeps working on the
        // overlays. The same holds below when the light prefab is missing.
        ready = true;
        return;
    }
    maskObject->get_transform()->set_position((view ? view->get_position() : Vector3(0, 0, 0)) + Vector3(0, 0, 1));
    Ref<GameObject> grid = CloneOf(lightPrefab);
    if (!grid)
    {
        ready = true;
        return;
    }
    const int32_t rows = director ? director->get_GridRowCount() : 0;
    const int32_t columns = director ? director->get_GridColumnCount() : 0;
    gridLight = grid->GetComponent<ColliderSetup>();
    // Without a director the grid counts as 0 by 0 and the size comes out as 1.
    if (gridLight)
    {
        gridLight->size = GridLightSize(rows, columns);
        gridLight->animate = false;
    }
    grid->set_name(String::FromUtf8(kGridLightName));
    grid->get_transform()->set_position(GridLightPosition(BuildAreaOrigin(), rows, columns));
    ready = true;
    // The level is dark from its first frame: the intro's view over the level too.
    RefreshMask(true);
}

// Each visual piece is optional and skipped when absent. The flag flips first, as everything below
// picks its material or parameters by the new value.
void DarknessController::ToggleLights()
{
    if (!ready)
        return;
    lightsOn = !lightsOn;
    if (litOverlay)
        litOverlay->SetActive(lightsOn);
    if (overlay)
        if (Ref<ZelvoEngine::Renderer> renderer = overlay->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_sharedMaterial(lightsOn ? overlayMaterialLit : overlayMaterialDark);
    if (mask)
        mask->params = lightsOn ? maskParamsLit : maskParamsDark;
    RefreshMask(true);
    // Asks whether a reporter exists before fetching it, so nothing is reported without one.
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(String::FromUtf8(kLightsAchievement), 100.0);
}

void DarknessController::AttachLight(const Ref<Transform>& parent, float size)
{
    Ref<GameObject> light = CloneOf(lightPrefab);
    if (!light)
        return;
    if (Ref<ColliderSetup> setup = light->GetComponent<ColliderSetup>())
    {
        setup->size = size;
        setup->sendMessages = true;
        setup->useColliders = true;
        setup->animate = false;
        setup->kind = ColliderSetup::kRoundZone;
        // The mode is set last, when size, shape and the other options are already in place.
        setup->SetMode(1);
    }
    PlaceUnder(light, parent, Vector3(0, 0, 0));
}

// Adds new clones on each call and removes none. The core and the mount are looked up on the
// running contraption, whereas explosives and rockets are searched for in the whole scene.
void DarknessController::AttachRunLights()
{
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    if (Ref<PartBase> core = contraption ? contraption->FindCorePart() : nullptr)
        AttachLight(core->get_transform(), kPartLightSize);
    if (Ref<PartBase> holder = contraption ? contraption->FindPartOfKind(kLightMountPartKind) : nullptr)
        if (Ref<Transform> mount = holder->get_transform()->Find(String::FromUtf8(kLightMountName)))
            AttachLight(mount, kPartLightSize);
    Ref<managed::Array<Ref<ExplosiveCrate>>> explosives = ZelvoEngine::Object::FindObjectsOfType<ExplosiveCrate>();
    for (int32_t i = 0; explosives && i < explosives->GetLength(); ++i)
        AttachLight((*explosives)[i]->get_transform(), kExplosiveLightSize);
    Ref<managed::Array<Ref<RocketPart>>> rockets = ZelvoEngine::Object::FindObjectsOfType<RocketPart>();
    for (int32_t i = 0; rockets && i < rockets->GetLength(); ++i)
        AttachLight((*rockets)[i]->get_transform(), kPartLightSize);
}

void DarknessController::OnGameStateChanged(GameStateChange change)
{
    if (!ready)
        return;
    if (change.newState == 1)
    {
        // The grid light, off through the intro, lights the build area from the first build mode on.
        const bool gridLightComesOn = gridLight && gridLight->mode == 0;
        // The comparison above has to come before this call, which changes the mode it reads.
        if (gridLight)
            gridLight->SetMode(1);
        // Lights that were on when the run began are switched off on the return to building.
        // Lights first switched on during the run stay on, as the flag was not set then.
        if (restoreAfterRun && lightsOn)
        {
            ToggleLights();
            restoreAfterRun = false;
        }
        // Entering state 1 from elsewhere with the grid light already on changes no light here, so
        // no rebuild is requested.
        if (change.previousState == 6 || gridLightComesOn)
            RefreshMask(true);
    }
    else if (change.newState == 6)
    {
        if (gridLight)
            gridLight->SetMode(0);
        if (lightsOn)
            restoreAfterRun = true;
        // The new lights are attached before the refresh is requested, so the rebuild at the end
        // of the frame includes them.
        AttachRunLights();
        RefreshMask(true);
    }
}

void DarknessController::RefreshMask(bool deferred)
{
    if (deferred)
        StartCoroutine(DeferredRebuild());
    else if (mask)
        mask->Rebuild();
}

managed::IEnumerator DarknessController::DeferredRebuild()
{
    co_yield managed::New<ZelvoEngine::WaitForEndOfFrame>();
    // Tested after the wait, since the mask may be absent or have gone in the meantime.
    if (mask)
        mask->Rebuild();
}
}  // namespace Game
