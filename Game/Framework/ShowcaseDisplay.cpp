/*
 * Runs a contraption from its construction to its removal, with Update as a small state machine
 * over m_PowerStarted, timerRunning and dismantling. Build comes first, since it makes the
 * contraption that the other steps work on, and the next Update presses the buttons.
 * StartDismantleTimer arms a countdown, BeginDismantling copies the part list into a queue, and
 * later Updates empty that queue before both objects are destroyed. The one timer field serves
 * first the countdown and then the gap between parts.
 */
#include "Game/Framework/ShowcaseDisplay.h"

#include <vector>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/DocumentStore.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::ShowcaseDisplay, Game::kGameImage, "", "ShowcaseDisplay")
{
    // The only field that is not marked NotSerialized: the game data comes with the stored object,
    // while the rest is run state that starts from its defaults.
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(dataset).Private().NotSerialized();
    MANAGED_FIELD(contraption).Private().NotSerialized();
    MANAGED_FIELD(timer).Private().NotSerialized();
    MANAGED_FIELD(timerRunning).Private().NotSerialized();
    MANAGED_FIELD(delay).Private().NotSerialized();
    MANAGED_FIELD(dismantling).Private().NotSerialized();
    MANAGED_FIELD(partQueue).Private().NotSerialized();
    MANAGED_FIELD(m_PowerStarted).Private().NotSerialized();
    MANAGED_METHOD(StartDismantleTimer);
    MANAGED_METHOD(CutPower);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(IsDetachedKind);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
Ref<GameObject> ActiveCopyOf(const Ref<GameObject>& original)
{
    Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(original.Get()));
    // Makes the copy active whatever state the original is stored in.
    clone->SetActive(true);
    return clone;
}
}  // namespace

float ShowcaseDisplay::ViewAspect()
{
    // Both sides are cast before the division, as whole numbers would drop the fraction: 1920 by
    // 1080 gives about 1.78, not 1. Build then places the display at x = -15 * 1.78 - 5, about
    // -31.7.
    return static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
}

void ShowcaseDisplay::Construct()
{
    MonoBehaviour::Construct();
    partQueue = managed::New<managed::Queue<Ref<PartBase>>>();
}

void ShowcaseDisplay::StartDismantleTimer(float seconds)
{
    // The elapsed time is not reset here, so a second call during the countdown changes the delay
    // but keeps the time already counted.
    timerRunning = true;
    delay = seconds;
}

bool ShowcaseDisplay::IsDetachedKind(Ref<PartBase> part)
{
    const int32_t kind = PartBase::BaseKind(part->kind);
    return kind == 1 || kind == 9;
}

Ref<Contraption> ShowcaseDisplay::Build(Ref<ZelvoEngine::TextAsset> asset)
{
    dataset = asset;
    Ref<ZelvoEngine::Transform> own = get_transform();
    // Just outside the left edge of a view of orthographic size 15 centred on the origin.
    const Vector3 at(-15.0f * ViewAspect() - 5.0f, own->get_position().y, 0.0f);
    own->set_position(at);
    if (!gameData || !gameData->contraptionPrefab)
        return nullptr;
    Ref<GameObject> root = ActiveCopyOf(gameData->contraptionPrefab);
    root->get_transform()->set_position(at);
    root->get_transform()->set_rotation(ZelvoEngine::Quaternion::get_identity());
    root->get_transform()->set_parent(own);
    contraption = root->GetComponent<Contraption>();
    // The result is also null when the copied prefab carries no Contraption. A null asset is no
    // failure: the contraption is then prepared and returned without parts.
    if (!contraption)
        return nullptr;
    if (asset)
        AddParts(DocumentStore::LoadContraptionFromAsset(asset));
    contraption->PrepareForRun();
    return contraption;
}

void ShowcaseDisplay::AddParts(const Ref<ContraptionDataset>& units)
{
    Ref<ContraptionDataset::Units> list = units ? units->GetUnits() : nullptr;
    for (int32_t i = 0; list && i < list->get_Count(); ++i)
    {
        // A unit that is null, has no prefab for its part type, or whose prefab lacks a PartBase
        // is skipped, and the rest are still built. Build has checked gameData before this runs.
        Ref<ContraptionDatasetUnit> unit = list->get_Item(i);
        Ref<GameObject> prefab = unit ? gameData->GetPartPrefab(unit->partType) : nullptr;
        if (Ref<PartBase> definition = prefab ? prefab->GetComponent<PartBase>() : nullptr)
            AddUnit(unit, definition);
    }
}

void ShowcaseDisplay::AddUnit(const Ref<ContraptionDatasetUnit>& unit, const Ref<PartBase>& definition)
{
    Ref<PartBase> part = CreatePart(unit->x, unit->y, definition);
    // A flipped unit keeps no rotation of its own.
    if (unit->flipped)
        part->SetFlipped(true);
    else
        part->SetRotation(unit->rot);
}

Ref<PartBase> ShowcaseDisplay::CreatePart(int32_t x, int32_t y, const Ref<PartBase>& definition)
{
    Ref<PartBase> part = ActiveCopyOf(definition->get_gameObject())->GetComponent<PartBase>();
    part->Initialize();
    contraption->PlacePart(x, y, part);
    return part;
}

void ShowcaseDisplay::Update()
{
    if (contraption && !m_PowerStarted)
    {
        m_PowerStarted = true;
        PressEveryButton();
    }
    if (timerRunning)
    {
        timer += ZelvoEngine::Time::get_deltaTime();
        if (timer > delay)
            BeginDismantling();
    }
    else if (dismantling)
    {
        // Tested before the interval, so the objects go on the frame after the last part was
        // popped. Without a contraption the queue starts empty and the display removes itself at
        // this point.
        if (partQueue->get_Count() == 0)
        {
            if (contraption)
                ZelvoEngine::Object::Destroy(contraption->get_gameObject().Get());
            ZelvoEngine::Object::Destroy(get_gameObject().Get());
            return;
        }
        timer += ZelvoEngine::Time::get_deltaTime();
        if (timer <= kPartInterval)
            return;
        // The remainder is carried over, which keeps the average pace independent of the frame
        // rate: at 0.016 s a frame the fourth frame reaches 0.064, pops a part and leaves 0.014.
        // At most one part goes per frame, even after a long one.
        timer -= kPartInterval;
        PopNextPart();
    }
}

// The showcase has no player: every button of the contraption's controls that is not on yet is
// pressed once, on the first frame, when its parts have started themselves. The engines go last: a
// powered part switched on hands its group's power to its own switch, which would leave an engine
// switched on first off again.
void ShowcaseDisplay::PressEveryButton()
{
    Ref<managed::List<Ref<ButtonGroup>>> groups = contraption->GetButtonGroups();
    for (int32_t i = 0; groups && i < groups->get_Count(); ++i)
        if (Ref<ButtonGroup> group = groups->get_Item(i);
            group && group->category != kEngineCategory && !contraption->IsButtonOn(group->category, group->buttonIndex))
            contraption->PressButton(group->category, group->buttonIndex);
    // The engines' switch turns them all on while one is off, and all off otherwise.
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->CanActivate() && part->HasPower() && !part->IsOn())
        {
            contraption->ToggleEngines();
            return;
        }
}

// The contraption's own stop step: a toggle of the engines would switch on one that is off.
void ShowcaseDisplay::CutPower()
{
    // A call before the first Update does nothing, and that Update still presses the buttons.
    if (!contraption || !m_PowerStarted)
        return;
    contraption->StopRun();
}

void ShowcaseDisplay::BeginDismantling()
{
    timerRunning = false;
    dismantling = true;
    timer = 0;
    partQueue = managed::New<managed::Queue<Ref<PartBase>>>();
    if (!contraption)
        return;
    contraption->DestroyAllJoints();
    contraption->ActivateMatching(Contraption::PartSelector::FromFunction(&ShowcaseDisplay::IsDetachedKind));
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    // Null entries are queued too; PopNextPart returns early on them, so each still uses up one
    // interval.
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        partQueue->Enqueue(parts->get_Item(i));
}

void ShowcaseDisplay::PopNextPart()
{
    Ref<PartBase> part = partQueue->Dequeue();
    if (!part)
        return;
    Ref<ZelvoEngine::Transform> transform = part->get_transform();
    const Vector3 at = transform->get_position();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    Ref<ZelvoEngine::ParticleSystem> effect =
        gameData && gameData->impactEffect ? gameData->impactEffect->GetComponent<ZelvoEngine::ParticleSystem>() : nullptr;
    if (spawner && effect)
        spawner->SpawnAt(effect, false, at.x, at.y, at.z);
    // The part is moved away, not destroyed, after the effect has been spawned at the position
    // read earlier.
    transform->set_position(Vector3(at.x + kPoppedOffset, at.y, at.z));
}
}  // namespace Game
