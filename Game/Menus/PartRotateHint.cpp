/*
 * Runs the hint as a state machine advanced from three places. Start either finishes at once or
 * subscribes to game state changes; a change to building starts a coroutine that waits for the
 * camera and then arms the countdown. Update runs that countdown, lets BeginHint choose a part and
 * build the hand's sequence, and replays it until the part's rotation matches. Leaving the
 * building state drops back to idle, whereas the finished state is final and is also stored under
 * a per-level key.
 */
#include "Game/Menus/PartRotateHint.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "ScriptApi/Core/EngineReferenceException.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::PartRotateHint, Game::kGameImage, "", "PartRotateHint")
{
    MANAGED_FIELD(handPrefab);
    MANAGED_FIELD(pressMarkPrefab);
    MANAGED_FIELD(markerPrefab);
    MANAGED_FIELD(hand).Private();
    MANAGED_FIELD(pressMark).Private();
    MANAGED_FIELD(marker).Private();
    MANAGED_FIELD(pointer).Private();
    MANAGED_FIELD(state).Private();
    MANAGED_FIELD(target).Private();
    MANAGED_FIELD(targetRotation);
    MANAGED_FIELD(targetStartPosition).Private();
    MANAGED_FIELD(sequence).Private();
    MANAGED_FIELD(startDelay).Private();
    MANAGED_FIELD(partKinds).Private();
    MANAGED_NATIVE_FIELD(m_Listening);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(WaitForCameraRest);
    MANAGED_METHOD(SetRenderQueueRecursive);
    MANAGED_METHOD(CameraRest);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// The contraption being designed, not the one the director runs, as the hint concerns parts the
// player is still placing.
Ref<Contraption> BuiltContraption()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->get_DesignContraption() : nullptr;
}

bool Building()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && director->get_GameState() == GameState::Building;
}

// Without a tracked camera each sample is the zero vector, so CameraRest ends after its first
// wait.
Vector3 TrackedPosition()
{
    Ref<GameCameraController> tracked = SceneRefs::GetTrackedObject();
    return tracked ? tracked->get_transform()->get_position() : Vector3::get_zero();
}

Ref<GameObject> CloneOf(const Ref<GameObject>& prefab)
{
    return prefab ? managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get())) : nullptr;
}
}  // namespace

void PartRotateHint::Construct()
{
    BaseBehaviour::Construct();
    // Created here because Start calls Clear on the list before filling it.
    partKinds = managed::New<managed::List<int32_t>>();
}

// The level name is part of the key, so finishing the hint in one level doesn't silence it in
// another. Without a level context the key is the suffix alone.
Ref<String> PartRotateHint::ShownKey()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return managed::Concat(context ? context->GetLevelNameOrLoaded() : String::Empty(), String::FromUtf8(kShownSuffix));
}

void PartRotateHint::SetRenderQueueRecursive(Ref<GameObject> object, int32_t queue)
{
    if (!object)
        return;
    // The shared material is only tested for presence; the queue is set on the renderer's own
    // material, so other objects using the shared one keep theirs.
    if (Ref<ZelvoEngine::Renderer> renderer = object->get_renderer(); renderer && renderer->get_sharedMaterial())
        if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            material->set_renderQueue(queue);
    // Runs for objects without a renderer too, so an empty parent still passes the queue on to its
    // children.
    Ref<ZelvoEngine::Transform> transform = object->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetRenderQueueRecursive(transform->GetChild(i)->get_gameObject(), queue);
}

void PartRotateHint::Start()
{
    // Returns before subscribing or cloning, so the pointer and the hand objects stay null. State
    // 3 is what keeps Update from using them.
    if (ProgressStore::GetBool(ShownKey(), false, ProgressStore::LocalStore, nullptr))
    {
        state = 3;
        return;
    }
    TypedEventHub<GameStateChange>::AddListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<PartRotateHint>(this), &PartRotateHint::OnGameStateChanged));
    // Tells OnDestroy that there is a listener to remove; after the early return above there is
    // none.
    m_Listening = true;
    hand = CloneOf(handPrefab);
    pressMark = CloneOf(pressMarkPrefab);
    marker = CloneOf(markerPrefab);
    if (pressMark)
        pressMark->SetActive(false);
    // Null clones from unset prefabs are skipped inside the call.
    for (const Ref<GameObject>& object : {hand, pressMark, marker})
        SetRenderQueueRecursive(object, kRenderQueue);
    pointer = managed::New<HintPointer>(hand, pressMark, marker);
    // Replaces whatever the list held. The order is also the priority: BeginHint takes a part of
    // kind 31 before one of 39 or 41.
    partKinds->Clear();
    for (int32_t kind : {31, 39, 41})
        partKinds->Add(kind);
}

void PartRotateHint::OnDestroy()
{
    if (m_Listening)
        TypedEventHub<GameStateChange>::RemoveListener(
            TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<PartRotateHint>(this), &PartRotateHint::OnGameStateChanged));
    m_Listening = false;
}

void PartRotateHint::OnGameStateChanged(GameStateChange change)
{
    if (state == 3)
        return;
    if (change.newState == GameState::Building)
    {
        // The state isn't raised here but only once the camera rests, so the hand doesn't appear
        // while the view is still moving.
        StartCoroutine(WaitForCameraRest());
        return;
    }
    // Any other game state stops the countdown and the hand. The old target may stay set, as
    // BeginHint clears it before choosing again.
    state = 0;
    if (pointer)
        pointer->SetVisible(false);
}

// Compares each sample with the one before, not with the starting point, so a long move ends the
// wait only once it slows down. With 0.05 per 0.2 s, drifting slower than 0.25 units per second
// counts as resting. At least one sample interval passes in any case.
managed::IEnumerator PartRotateHint::CameraRest()
{
    Vector3 recorded = TrackedPosition();
    while (true)
    {
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kRestSample);
        const Vector3 now = TrackedPosition();
        if (Vector3::Distance(recorded, now) < kRestDistance)
            break;
        recorded = now;
    }
}

managed::IEnumerator PartRotateHint::WaitForCameraRest()
{
    managed::IEnumerator rest = CameraRest();
    // Steps the inner enumerator by hand and passes its waits on, so this coroutine pauses exactly
    // as CameraRest asks.
    while (rest->MoveNext())
        co_yield rest->get_Current();
    // The player may have left the building state during the wait; arming the hint then would undo
    // the reset to idle.
    if (Building())
    {
        state = 1;
        startDelay = kStartDelay;
    }
}

bool PartRotateHint::AnyListedPart()
{
    Ref<Contraption> built = BuiltContraption();
    for (int32_t i = 0; built && i < partKinds->get_Count(); ++i)
        if (built->HasPartOfKind(partKinds->get_Item(i)))
            return true;
    return false;
}

void PartRotateHint::Update()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    Ref<Contraption> built = BuiltContraption();
    if (state == 1)
    {
        // Each listed kind present counts the delay down once.
        for (int32_t i = 0; built && i < partKinds->get_Count(); ++i)
            if (built->HasPartOfKind(partKinds->get_Item(i)))
            {
                // With two listed kinds present and frames of 0.02 s, the delay drops by 0.04 a
                // frame, so the 1 s runs out in about half a second.
                startDelay -= dt;
                if (startDelay <= 0)
                    BeginHint();
            }
        return;
    }
    if (state != 2)
        return;
    if (!target)
    {
        for (int32_t i = 0; i < partKinds->get_Count() && state == 2 && !target; ++i)
        {
            if (built && built->HasPartOfKind(partKinds->get_Item(i)))
            {
                startDelay -= dt;
                if (startDelay <= 0)
                    BeginHint();
            }
            else
            {
                pointer->SetVisible(false);
                startDelay = kStartDelay;
            }
        }
        return;
    }
    // Replays the round for as long as the part is turned the wrong way.
    sequence->Update();
    if (sequence->IsFinished())
        sequence->Restart();
    // The aim point is fixed when the sequence is built, so a part that has moved needs a new one.
    // BeginHint also chooses the target again, which may then be a different part.
    if (target->get_transform()->get_position() != targetStartPosition)
        BeginHint();
    // Only the chosen target is compared; another listed part with the right rotation doesn't end
    // the hint.
    if (target && target->rotation == targetRotation)
    {
        pointer->SetVisible(false);
        startDelay = kStartDelay;
        state = 3;
        // Start reads this flag, so the next time the level loads the hint ends before it creates
        // anything.
        ProgressStore::SetBool(ShownKey(), true, ProgressStore::LocalStore);
    }
}

// Chooses the first listed part and builds one round of the hint for it. It throws if the design
// holds no listed part, and by then the previous target is already cleared.
void PartRotateHint::BeginHint()
{
    Ref<Contraption> built = BuiltContraption();
    target = nullptr;
    for (int32_t i = 0; built && i < partKinds->get_Count() && !target; ++i)
        target = built->FindPartOfKind(partKinds->get_Item(i));
    if (!target)
        managed::Throw<ZelvoEngine::EngineReferenceException>(kNoTargetMessage);
    // Recorded so that Update can tell when the part has been moved.
    targetStartPosition = target->get_transform()->get_position();
    state = 2;
    sequence = managed::New<HintSequence>(pointer);
    // Points 0.3 below the part's position.
    Vector3 aim = targetStartPosition + 0.3f * -Vector3::get_up();
    Ref<GameCameraController> tracked = SceneRefs::GetTrackedObject();
    Ref<ZelvoEngine::Camera> world = tracked ? tracked->GetComponent<ZelvoEngine::Camera>() : nullptr;
    Ref<ZelvoEngine::Camera> gui = SceneRefs::GetTaggedCamera();
    // Goes through screen space, so the GUI camera shows the hand at the spot where the game
    // camera shows the part. If either camera is missing, the plain world position is used.
    if (world && gui)
        aim = gui->ScreenToWorldPoint(world->WorldToScreenPoint(aim));
    // One round moves to the aim point, presses and waits; the steps run in the order they are
    // added.
    sequence->Add(HintMoveStep::Along({aim}, 0.5f));
    sequence->Add(managed::New<HintPressStep>());
    sequence->Add(managed::New<HintWaitStep>(0.5f));
    sequence->Restart();
}
}  // namespace Game
