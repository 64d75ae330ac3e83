/*
 * Polls the contraption's part list and turns it into one button's face, clickability and icon
 * animation. OnWidgetUpdate drives it: a timer triggers Refresh, which sets the active flag, and
 * the rest of the update animates the icon while that flag is set. A press only sends a command
 * and leaves the flag alone, so the button changes its look when a later Refresh finds the parts
 * running. Awake has to run before OnWidgetStart, because the first Refresh already uses the
 * director and the face lookup fetched there.
 */
#include "Game/Menus/PartKindButton.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/LevelNotice.h"
#include "Game/Utility/NamedListLookup.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::PartKindButton, Game::kGameImage, "", "PartKindButton")
{
    MANAGED_FIELD(widgetResource);
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(variantIndex);
    MANAGED_FIELD(faceSet);
    MANAGED_FIELD(value);
    MANAGED_FIELD(director);
    MANAGED_FIELD(icon);
    MANAGED_FIELD(refreshTimer);
    MANAGED_FIELD(active);
    MANAGED_FIELD(animClock);
    MANAGED_FIELD(faces);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(SetInteractable);
    MANAGED_METHOD(HasAtLeast);
    MANAGED_METHOD(get_Value);
    MANAGED_METHOD(set_Value);
    MANAGED_METHOD(SquashHeight);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void PartKindButton::Awake()
{
    faces = get_gameObject()->AddComponent<NamedListLookup>();
    faces->entries = faceSet;
    director = SceneRefs::GetGameplayDirector();
}

void PartKindButton::OnWidgetStart()
{
    Ref<Transform> child = get_transform()->Find(String::FromUtf8(kIconName));
    // A button without an icon child is allowed: Refresh and OnWidgetUpdate both check icon before
    // using it.
    icon = child ? child->get_gameObject() : nullptr;
    // Refreshes at once, so the button doesn't wait a whole poll interval for its first state.
    Refresh();
}

// The director is kept from Awake, but its contraption is asked for anew on each call. Null
// without a director.
Ref<Contraption> PartKindButton::CurrentContraption() { return director ? director->get_Contraption() : nullptr; }

// One running part is enough. Kinds are compared through ButtonCategoryOfKind, since partKind
// holds a button category and not a part's own kind. The contraption must not be null, which
// callers check first.
bool PartKindButton::KindActive(const Ref<Contraption>& contraption)
{
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || Contraption::ButtonCategoryOfKind(part->kind) != partKind || !part->IsOn())
            continue;
        // Engines run together, whatever their button.
        if (partKind == kEngineKind || part->GetButtonIndex() == variantIndex)
            return true;
    }
    return false;
}

// Matches like KindActive but ignores whether the part is on, and it has no exception for engines:
// Refresh handles the engine button before it gets here.
bool PartKindButton::HasPartsOfKind(const Ref<Contraption>& contraption)
{
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i);
            part && Contraption::ButtonCategoryOfKind(part->kind) == partKind && part->GetButtonIndex() == variantIndex)
            return true;
    return false;
}

bool PartKindButton::HasEngine(const Ref<Contraption>& contraption)
{
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && Contraption::ButtonCategoryOfKind(part->kind) == kEngineKind)
            return true;
    return false;
}

// True as soon as one matching part needs power and can't activate, even if others on the same
// button can.
bool PartKindButton::WaitsForPower(const Ref<Contraption>& contraption)
{
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && Contraption::ButtonCategoryOfKind(part->kind) == partKind &&
                                                      part->GetButtonIndex() == variantIndex && part->NeedsPower() &&
                                                      !part->CanActivate())
            return true;
    return false;
}

// Counts the kind across all variants, unlike the button's other checks. Without a contraption it
// is false even for n = 0.
bool PartKindButton::HasAtLeast(int32_t n)
{
    Ref<Contraption> contraption = CurrentContraption();
    return contraption && contraption->CountPartsOfKind(partKind) >= n;
}

void PartKindButton::ShowFace(bool on)
{
    if (faces)
        faces->FindByName(String::FromUtf8(on ? kOnFaceName : kOffFaceName));
}

void PartKindButton::Refresh()
{
    Ref<Contraption> contraption = CurrentContraption();
    // Without a contraption the face, the active flag and the clickability all stay as they were.
    if (!contraption)
        return;
    const bool running = KindActive(contraption);
    if (partKind == kEngineKind)
    {
        ShowFace(running);
        active = running;
        // A machine without an engine has nothing for it to switch.
        SetInteractable(HasEngine(contraption));
        return;
    }
    // Parts have just stopped. OnWidgetUpdate no longer touches the icon once active is false, so
    // without this reset it would freeze in mid-jitter or half squashed. It must come before
    // active is overwritten below, as it needs the previous state.
    if (!running && active && icon)
    {
        icon->get_transform()->set_localPosition(Vector3(0, 0, kIconDepth));
        icon->get_transform()->set_localScale(Vector3(1, 1, 1));
        animClock = 0;
    }
    if (running != active)
        ShowFace(running);
    active = running;
    SetInteractable(HasPartsOfKind(contraption));
}

void PartKindButton::SetInteractable(bool interactable)
{
    Ref<ZelvoEngine::Renderer> own = get_renderer();
    // The button's own renderer doubles as the record of the last state, so the repeated polls
    // skip the collider and the children when nothing changed. A button without a renderer applies
    // the state on each call.
    if (own && own->get_enabled() == interactable)
        return;
    if (own)
        own->set_enabled(interactable);
    if (Ref<ZelvoEngine::Collider> collider = get_collider())
        collider->set_enabled(interactable);
    Ref<Transform> transform = get_transform();
    // Reaches direct children only; renderers deeper in the hierarchy keep their state.
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        if (Ref<ZelvoEngine::Renderer> renderer = transform->GetChild(i)->get_renderer())
            renderer->set_enabled(interactable);
}

void PartKindButton::set_Value(float newValue)
{
    value = newValue;
    // Moves the poll clock as well: a value of 10 sets the timer to 0.1, so the next Refresh comes
    // after another 0.1 s, and a value of 20 or more brings it on the next update.
    refreshTimer = newValue / 100.0f;
}

void PartKindButton::OnChainPress()
{
    UiWidget::OnChainPress();
    if ((partKind == kAchievementKindA || partKind == kAchievementKindB) && AchievementReporter::get_IsInstantiated())
    {
        // No threshold is given here: HasAtLeast goes along as a bound check that takes it as its
        // argument.
        AchievementReporter::get_Instance()->ReportProgressChecked(
            String::FromUtf8(kAchievementId),
            AchievementReporter::ThresholdCheck::FromMethod(Ref<PartKindButton>(this), &PartKindButton::HasAtLeast), 100.0);
    }
    // Sent whether or not the parts have power; the check below only adds a notice.
    TypedEventHub<PartKindCommand>::Send(PartKindCommand(partKind, variantIndex));
    // Parts that run on an engine's power do nothing without one: the level says so.
    if (Ref<Contraption> contraption = CurrentContraption(); contraption && WaitsForPower(contraption))
        LevelNotice::ShowInScene(LevelNotice::kNeedsAnEngine);
}

// The weight p rises from 0 to 1 until 0.5, holds until 0.8 and falls back to 0 at 1.1. At t =
// 0.25 p is 0.5, so the height is 1 + (0.3 - 1) * 0.5 = 0.65. The divisor 0.3 is the period less
// 0.8, so it has to change along with kSquashPeriod.
float PartKindButton::SquashHeight(float t)
{
    float p = 0;
    if (t < 0.5f)
        p = 2 * t;
    else if (t < 0.8f)
        p = 1;
    else if (t < kSquashPeriod)
        p = 1 - (t - 0.8f) / 0.3f;
    return ZelvoEngine::Mathf::Lerp(1, kSquashedHeight, p);
}

void PartKindButton::OnWidgetUpdate()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    refreshTimer += dt;
    if (refreshTimer >= kRefreshInterval)
    {
        Refresh();
        refreshTimer = 0;
    }
    // Checked after the poll, so parts found running by this frame's Refresh animate in the same
    // frame.
    if (!active || !icon)
        return;
    animClock += dt;
    Ref<Transform> iconTransform = icon->get_transform();
    if (partKind == kSquashKind)
    {
        Vector3 scale = iconTransform->get_localScale();
        scale.y = SquashHeight(animClock);
        iconTransform->set_localScale(scale);
        // The frame that passes the period has already drawn full height, as SquashHeight gives 1
        // from there on, so restarting at 0 causes no jump.
        if (animClock > kSquashPeriod)
            animClock = 0;
        return;
    }
    const ZelvoEngine::Vector2 jitter = ZelvoEngine::Random::get_insideUnitCircle();
    // Set as an offset from the centre and not added to the last position, so the icon stays
    // within 0.075 of its place and can't drift.
    iconTransform->set_localPosition(Vector3(jitter.x * kJitter, jitter.y * kJitter, kIconDepth));
}
}  // namespace Game
