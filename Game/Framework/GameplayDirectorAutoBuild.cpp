// The director's two timed sequences: the auto-build, which flies the parts of a stored design from
// their tray entries onto the grid between a blueprint card's slide in and out, and the
// collected-parts reward, which flies every newly collected kind of part from a reward box into its
// tray entry. Positions are in the interface camera's space.
#include <algorithm>
#include <cmath>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/CollectedPartEntry.h"
#include "Game/Menus/PartCountEntry.h"
#include "Game/Menus/SplinePath.h"
#include "Game/Utility/Easing.h"
#include "Game/Utility/InputRouter.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// The flight of a part's icon is always eased over this time, also in the fast auto-build.
constexpr float kFlightDuration = 0.2f;
// Seconds between two trail effects while the blueprint card slides.
constexpr float kTrailInterval = 0.125f;
constexpr float kCardStartTime = 0.6f;
constexpr float kRewardWait = 0.6f;
// Each reward item lasts 1.25 seconds: the icon holds for the first 0.75 and flies for the
// remaining 0.5. The hold and flight times must add up to this value, or the icon is removed
// before it lands or waits on the button.
constexpr float kRewardItemTime = 1.25f;
constexpr float kRewardHoldTime = 0.75f;
constexpr float kRewardFlightTime = 0.5f;
constexpr float kRewardBoxLinger = 1.0f;

// Turns the elapsed time t of a move lasting d seconds into an eased fraction from 0 to 1; halfway
// through the time gives 0.5.
float SequenceEase(float t, float d) { return Easing::EaseInOutQuad(t, 0.0f, 1.0f, d); }

Ref<managed::List<Vector3>> PathThrough(std::initializer_list<Vector3> points)
{
    Ref<managed::List<Vector3>> path = managed::New<managed::List<Vector3>>();
    for (const Vector3& point : points)
        path->Add(point);
    return path;
}

Ref<GameObject> CopyOfObject(const Ref<GameObject>& original)
{
    return managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(original.Get()));
}

// A copy of the part's tray icon (the object that shows the part); an empty object without one.
Ref<GameObject> IconCopy(const Ref<PartBase>& part)
{
    // A null part is allowed and ends up as the empty object, so callers can move, scale and
    // destroy the result without checking it.
    Ref<GameObject> shown = part ? part->GetVisualObject() : nullptr;
    return shown ? CopyOfObject(shown) : GameObject::Create(managed::String::FromUtf8(GameplayDirector::kFlyingIconName));
}

void ScaleUniformly(const Ref<GameObject>& object, float scale)
{
    object->get_transform()->set_localScale(Vector3(scale, scale, scale));
}

// Plays every animation of the object and its children from the same moment.
void PlayAnimationsFrom(const Ref<GameObject>& object, float time)
{
    Ref<managed::List<Ref<ZelvoEngine::Animation>>> animations = managed::New<managed::List<Ref<ZelvoEngine::Animation>>>();
    // The true argument includes inactive children, so parts of the object that are switched off
    // at this moment are started as well.
    object->GetComponentsInChildren<ZelvoEngine::Animation>(true, animations);
    for (int32_t i = 0; i < animations->get_Count(); ++i)
    {
        Ref<ZelvoEngine::Animation> animation = animations->get_Item(i);
        Ref<ZelvoEngine::AnimationClip> clip = animation->get_clip();
        // Without a default clip there is nothing for Play to start and no name to look up a state
        // by.
        if (!clip)
            continue;
        animation->Play();
        // The time belongs to the clip's state, not to the component, so the state of the default
        // clip just started is fetched by name and moved to the given time.
        if (Ref<ZelvoEngine::AnimationState> state = animation->get_Item(clip->get_name()))
            state->set_time(time);
    }
}

void PlayClipOn(const Ref<GameObject>& object, const char* clipName)
{
    if (Ref<ZelvoEngine::Animation> animation = object ? object->GetComponent<ZelvoEngine::Animation>() : nullptr)
        animation->Play(managed::String::FromUtf8(clipName));
}
}  // namespace

void GameplayDirector::SetTouchPicking(bool enabled)
{
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->set_TouchEnabled(enabled);
}

// The distance between two neighbouring cells as the interface camera sees them. It serves as the
// scale of flying icons, so an icon one unit wide covers one cell; without the construction
// interface the scale stays 1.
float GameplayDirector::CellSpacingInInterface()
{
    if (!constructionUi)
        return 1.0f;
    return (constructionUi->CellToInterface(1, 0) - constructionUi->CellToInterface(0, 0)).get_magnitude();
}

// ---- auto-build ----

void GameplayDirector::BeginAutoBuild(Ref<ZelvoEngine::TextAsset> asset)
{
    // Touch stays off for the whole sequence; the end of phase 2 in UpdateAutoBuild turns it on
    // again.
    SetTouchPicking(false);
    if (constructionUi)
        constructionUi->ClearDesign();
    // Without an asset the dataset is empty: the card still slides in and out, but no part is
    // flown.
    autoBuildDataset = asset ? DocumentStore::LoadContraptionFromAsset(asset) : managed::New<ContraptionDataset>();
    // The core part is placed last.
    Ref<ContraptionDataset::Units> units = autoBuildDataset->GetUnits();
    // Swaps the first core found with the last unit. For example, A, core, B, C becomes A, C, B,
    // core, so the former last unit moves forward while the others keep their places. A core that
    // is already last is swapped with itself.
    for (int32_t i = 0; i < units->get_Count(); ++i)
        if (units->get_Item(i) && units->get_Item(i)->partType == PartBase::kCoreKind)
        {
            const int32_t last = units->get_Count() - 1;
            Ref<ContraptionDatasetUnit> core = units->get_Item(i);
            units->set_Item(i, units->get_Item(last));
            units->set_Item(last, core);
            break;
        }
    // Phase 0 slides the card in, phase 1 places the parts and phase 2 slides the card out. A null
    // autoBuildStock means that no part is in flight, which is how UpdateAutoBuildParts tells its
    // pause from its flight.
    autoBuildIndex = 0;
    autoBuildPhase = 0;
    autoBuildTimer = 0;
    autoBuildEffectTimer = 0;
    autoBuildStock = nullptr;
    if (Ref<GameObject> card = GameObject::Find(managed::String::FromUtf8(kBlueprintCardName)))
        PlayAnimationsFrom(card, kCardStartTime);
}

void GameplayDirector::UpdateAutoBuild()
{
    // One timer serves all phases. It is not reset between phases 0 and 1, so at normal speed it
    // already stands above 1.0 when the parts phase begins and the first part is taken without a
    // further pause.
    autoBuildTimer += ZelvoEngine::Time::get_deltaTime();
    const float slide = fastAutoBuild ? fastFinishDuration : 0.7f;
    switch (autoBuildPhase)
    {
    case 0:
        // At normal speed the card slides for 0.7 seconds and then rests until 1.0. In the fast
        // build both limits are fastFinishDuration, so there is no rest.
        if (autoBuildTimer <= slide)
            MoveBlueprintCard(SequenceEase(autoBuildTimer, slide), true);
        else if (autoBuildTimer > (fastAutoBuild ? fastFinishDuration : 1.0f))
            autoBuildPhase = 1;
        break;
    case 1: UpdateAutoBuildParts(); break;
    case 2:
        // The timer starts from 0 here because UpdateAutoBuildParts clears it in the same step
        // that selects phase 2.
        if (autoBuildTimer <= slide)
        {
            MoveBlueprintCard(SequenceEase(autoBuildTimer, slide), false);
            break;
        }
        SetGameState(GameState::Building);
        if (constructionUi)
            constructionUi->UpdateMoveArrows();
        SetTouchPicking(true);
        break;
    default: break;
    }
}

// Each part takes two intervals of partDuration: a pause with no stock taken, then the flight. At
// normal speed that is 0.2 + 0.2 = 0.4 seconds per part.
void GameplayDirector::UpdateAutoBuildParts()
{
    const float partDuration = fastAutoBuild ? fastPartDuration : 0.2f;
    Ref<ContraptionDataset::Units> units = autoBuildDataset ? autoBuildDataset->GetUnits() : nullptr;
    if (!autoBuildStock)
    {
        if (autoBuildTimer <= partDuration)
            return;
        // Cleared before either outcome, since both the flight of the next part and the card's
        // slide out measure their time from 0.
        autoBuildTimer = 0;
        if (!units || autoBuildIndex >= units->get_Count())
        {
            autoBuildPhase = 2;
            return;
        }
        // A unit whose kind the tray does not offer is passed over: waiting for it would never end.
        if (!TakeAutoBuildPart(units->get_Item(autoBuildIndex)))
            autoBuildIndex += 1;
        return;
    }
    // The index still points at the unit whose part was taken; it moves on only after the flight,
    // so the icon and the placed part belong to the same unit.
    Ref<ContraptionDatasetUnit> unit = units->get_Item(autoBuildIndex);
    if (autoBuildTimer < partDuration)
    {
        FlyAutoBuildIcon(unit);
        return;
    }
    if (flyingIcon)
        ZelvoEngine::Object::Destroy(flyingIcon.Get());
    flyingIcon = nullptr;
    if (Ref<PartBase> part = PlaceUnit(unit, autoBuildStock->definition->get_gameObject()))
    {
        PlayPartPlacedSound();
        // A part in flight implies that constructionUi exists, because TakeAutoBuildPart finds no
        // stock without it.
        const Vector3 cell = constructionUi->CellToWorld(unit->x, unit->y);
        Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
        Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
        if (registry && registry->autoBuildPartEffect && spawner)
            spawner->SpawnEffect(registry->autoBuildPartEffect, false, cell.x, cell.y, cell.z - 1.0f);
    }
    // Moves on even when PlaceUnit returned nothing, so a unit that cannot be placed does not hold
    // up the sequence.
    autoBuildIndex += 1;
    autoBuildStock = nullptr;
    autoBuildTimer = 0;
}

// Takes one part of the unit's kind from the tray and creates its flying icon. It returns false,
// with nothing changed, for a null unit or a kind without a tray entry.
bool GameplayDirector::TakeAutoBuildPart(const Ref<ContraptionDatasetUnit>& unit)
{
    Ref<PartCountEntry> stock = unit && constructionUi ? constructionUi->FindStock(unit->partType) : nullptr;
    if (!stock)
        return false;
    stock->usedCount += 1;
    // Sent after usedCount has been raised, so the event is built from the entry's new state.
    TypedEventHub<PartStockChanged>::Send(PartStockChanged(stock->get_PartKind(), stock->get_Remaining()));
    autoBuildStock = stock;
    flyingIcon = IconCopy(stock->definition);
    // Parked far to the side until FlyAutoBuildIcon gives it a position on the next update;
    // otherwise it would show for a frame wherever the copy was created.
    flyingIcon->get_transform()->set_position(Vector3(1000, 0, 0));
    flyingIcon->get_transform()->set_rotation(ZelvoEngine::Quaternion::get_identity());
    ScaleUniformly(flyingIcon, CellSpacingInInterface());
    return true;
}

void GameplayDirector::FlyAutoBuildIcon(const Ref<ContraptionDatasetUnit>& unit)
{
    Ref<ZelvoEngine::Camera> ui = SceneRefs::GetTaggedCamera();
    if (!flyingIcon || !ui)
        return;
    const Vector3 c = constructionUi->GridToInterface(static_cast<float>(unit->x), static_cast<float>(unit->y), 0);
    Ref<Transform> button = constructionUi->GetStockButton(autoBuildStock);
    // Without a button the path starts and ends at the cell, so the icon simply waits there.
    const Vector3 b = button ? button->get_position() : c;
    // One unit beyond the interface camera's own z, whatever depth the button and the cell have.
    const float z = ui->get_transform()->get_position().z + 1.0f;
    // The middle point is nearer the cell, and more so in height, which bends the path. With the
    // button at (0, 0) and the cell at (10, 5) it lies at (6, 4).
    Ref<managed::List<Vector3>> path = PathThrough({Vector3(b.x, b.y, z), Vector3(0.4f * b.x + 0.6f * c.x, 0.2f * b.y + 0.8f * c.y, z),
                                               Vector3(c.x, c.y, z)});
    // The easing time is fixed while the part's time may be shorter: with a fastPartDuration of
    // 0.1 the icon is removed when it is about halfway along.
    flyingIcon->get_transform()->set_position(SplinePath::Evaluate(path, SequenceEase(autoBuildTimer, kFlightDuration)));
}

void GameplayDirector::MoveBlueprintCard(float eased, bool slidingIn)
{
    Ref<GameObject> card = GameObject::Find(managed::String::FromUtf8(kBlueprintCardName));
    Ref<ZelvoEngine::Camera> ui = SceneRefs::GetTaggedCamera();
    if (!card || !ui || !constructionUi)
        return;
    // The grid's lower right corner, and the same height just past the screen's right border.
    const Vector3 edge = constructionUi->GridToInterface(static_cast<float>(gridMaxX) + 0.5f, -0.5f, 0);
    // Viewport x = 1 is the right border, and the extra 2.5 units keep the card clear of it: a
    // border at x = 10 gives 12.5.
    const Vector3 off(ui->ViewportToWorldPoint(Vector3(1, 0, 0)).x + 2.5f, edge.y, edge.z);
    // Slerp turns the direction and blends the length measured from the origin, so the card
    // follows an arc between the two points instead of a straight line.
    const Vector3 at = slidingIn ? Vector3::Slerp(off, edge, eased) : Vector3::Slerp(edge, off, eased);
    card->get_transform()->set_position(at);

    autoBuildEffectTimer += ZelvoEngine::Time::get_deltaTime();
    // At 60 frames per second this lets an effect through on every eighth frame, as 8/60 is the
    // first multiple above 0.125.
    if (autoBuildEffectTimer <= kTrailInterval)
        return;
    autoBuildEffectTimer = 0;
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    Ref<ZelvoEngine::Camera> world = ZelvoEngine::Camera::get_main();
    if (!registry || !registry->autoBuildEndEffect || !spawner || !world)
        return;
    // Effects are spawned in the main camera's world, so the point one unit below the card goes
    // through screen coordinates to get from one camera's space to the other's.
    const Vector3 behind = world->ScreenToWorldPoint(ui->WorldToScreenPoint(at + Vector3(0, -1, 0)));
    spawner->SpawnEffect(registry->autoBuildEndEffect, false, behind.x, behind.y, behind.z);
}

// ---- collected-parts reward ----

void GameplayDirector::UpdateCollectedPartsReward()
{
    Ref<ZelvoEngine::Camera> ui = SceneRefs::GetTaggedCamera();
    const Vector3 centre = ui ? ui->get_transform()->get_position() : Vector3::get_zero();
    // The null rewardEffect marks a reward that has not been opened yet, so the box is created on
    // the first update only; FinishReward clears the field again.
    if (!rewardEffect)
        OpenRewardBox(ui, centre);
    rewardTimer += ZelvoEngine::Time::get_deltaTime();
    const float t = rewardTimer;
    // An index of -1 is the wait after the box has opened; the items start counting from 0 once it
    // is over.
    if (rewardIndex == -1)
    {
        if (t > kRewardWait)
        {
            rewardTimer = 0;
            rewardIndex = 0;
        }
        return;
    }
    // Catches a null or empty list, which ends the reward right after the wait.
    if (!rewardItems || rewardIndex >= rewardItems->get_Count())
    {
        FinishReward();
        return;
    }
    Ref<CollectedPartEntry> item = rewardItems->get_Item(rewardIndex);
    Ref<PartBase> part = item && item->prefab ? item->prefab->GetComponent<PartBase>() : nullptr;
    Ref<PartCountEntry> stock = part && constructionUi ? constructionUi->FindStock(part->kind) : nullptr;
    if (t < kRewardItemTime)
    {
        const Vector3 start(centre.x, centre.y, centre.z + 1.0f);
        // The field is null at the start of each item, so the icon is created once and then kept
        // until the item's time is up.
        if (!flyingIcon)
            ShowRewardIcon(part, start);
        Ref<Transform> button = stock ? constructionUi->GetStockButton(stock) : nullptr;
        // Without a tray button the icon stays at the start point for the item's whole time.
        if (t > kRewardHoldTime && button)
        {
            const Vector3 h = button->get_position();
            Ref<managed::List<Vector3>> path =
                PathThrough({start, start, Vector3(0.6f * h.x + 0.4f * start.x, 0.8f * h.y + 0.2f * start.y, start.z), Vector3(h.x, h.y, start.z)});
            flyingIcon->get_transform()->set_position(SplinePath::Evaluate(path, SequenceEase(t - kRewardHoldTime, kRewardFlightTime)));
        }
        return;
    }
    // The stock rises only when the time is up, at the moment the icon reaches its button.
    if (stock && item)
        constructionUi->AddToStock(stock, item->count);
    rewardTimer = 0;
    rewardIndex += 1;
    if (flyingIcon)
        ZelvoEngine::Object::Destroy(flyingIcon.Get());
    flyingIcon = nullptr;
    if (rewardIndex >= rewardItems->get_Count())
        FinishReward();
}

void GameplayDirector::OpenRewardBox(const Ref<ZelvoEngine::Camera>& ui, Vector3 centre)
{
    // The holder is created even when there is no box prefab; otherwise the field would stay null
    // and every update would try to open the box again.
    rewardEffect = GameObject::Create(managed::String::FromUtf8(kRewardBoxName));
    // One unit further in z than the flying icons, which start at the camera's z plus 1.
    rewardEffect->get_transform()->set_position(Vector3(centre.x, centre.y, centre.z + 2.0f));
    // Tied to the camera's size so the box takes the same share of the view at any zoom: a size of
    // 10 gives a scale of 1.5.
    ScaleUniformly(rewardEffect, 0.15f * (ui ? ui->get_orthographicSize() : 1.0f));
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    if (!registry || !registry->rewardEffectPrefab)
        return;
    Ref<GameObject> box = CopyOfObject(registry->rewardEffectPrefab);
    box->get_transform()->SetParent(rewardEffect->get_transform(), false);
    box->get_transform()->set_localPosition(Vector3::get_zero());
    ScaleUniformly(box, 1.0f);
    box->SetActive(true);
    PlayClipOn(box, kRewardBoxOpenClip);
}

void GameplayDirector::ShowRewardIcon(const Ref<PartBase>& part, Vector3 at)
{
    // The moving object is an empty holder with the icon as its child. The holder carries position
    // and cell scale, the child stays at the origin with scale 1, and destroying the holder
    // removes both.
    flyingIcon = GameObject::Create(managed::String::FromUtf8(kFlyingIconName));
    ScaleUniformly(flyingIcon, CellSpacingInInterface());
    flyingIcon->get_transform()->set_position(at);
    Ref<GameObject> icon = IconCopy(part);
    icon->get_transform()->SetParent(flyingIcon->get_transform(), false);
    icon->get_transform()->set_localPosition(Vector3::get_zero());
    ScaleUniformly(icon, 1.0f);
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    if (!registry || !registry->rewardFlightClip)
        return;
    Ref<ZelvoEngine::Animation> animation = flyingIcon->AddComponent<ZelvoEngine::Animation>();
    // The clip is registered under the same name that Play uses, so the asset's own name does not
    // matter.
    animation->AddClip(registry->rewardFlightClip.Get(), managed::String::FromUtf8(kRewardFlightClip));
    animation->Play(managed::String::FromUtf8(kRewardFlightClip));
}

void GameplayDirector::FinishReward()
{
    if (rewardEffect)
    {
        Ref<Transform> holder = rewardEffect->get_transform();
        // The holder has a child only if OpenRewardBox found a prefab, and that child is the box
        // itself.
        if (holder->get_childCount() > 0)
            PlayClipOn(holder->GetChild(0)->get_gameObject(), kRewardBoxCloseClip);
        // The delayed destruction leaves one second for the closing clip, while the field below is
        // cleared at once so that a later reward gets a new box.
        ZelvoEngine::Object::Destroy(rewardEffect.Get(), kRewardBoxLinger);
    }
    rewardEffect = nullptr;
    SetGameState(GameState::Building);
}
}  // namespace Game
