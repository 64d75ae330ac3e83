/*
 * Fans items out and back by pairing clip playback with one move coroutine per item. Start records
 * where each item rests and where it opens to; Toggle flips IsOpen, sets the clip direction and
 * starts the moves. Update calls Toggle when ToggleRequested is set, and Toggle refuses while the
 * panel's own clip or a move is running. Option picks come in separately through the UiEvent hub,
 * joined in OnEnable and left in OnDisable, and are stored as a zero-based number under the
 * level's key.
 */
#include "Game/MenusTwo/OptionFanPanel.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TransformSearch.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"
#include "Platform/Managed/Text/Numbers.h"

MANAGED_REGISTER(Game::OptionFanPanel, Game::kGameImage, "", "OptionFanPanel")
{
    MANAGED_FIELD(MoveSpeed);
    MANAGED_FIELD(Items);
    MANAGED_FIELD(Handle);
    MANAGED_FIELD(IsOpen);
    MANAGED_FIELD(WasPlaying);
    MANAGED_FIELD(Moving);
    MANAGED_FIELD(ClosedPositions);
    MANAGED_FIELD(OpenPositions);
    MANAGED_FIELD(Indicators);
    MANAGED_FIELD(Director);
    MANAGED_FIELD(OptionCount);
    MANAGED_FIELD(ToggleRequested);
    MANAGED_METHOD(get_IsOpen);
    MANAGED_METHOD(get_Director);
    MANAGED_METHOD(GetOptionKey);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Toggle);
    MANAGED_METHOD(OnUiCommand);
    MANAGED_METHOD(ActivateItems);
    MANAGED_METHOD(SetItemsActive);
    MANAGED_METHOD(SetRenderersAndColliders);
    MANAGED_METHOD(SetClipDirection);
    MANAGED_METHOD(CreateMoveRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Animation;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Each call builds a new handler, so OnEnable and OnDisable both go through here to name the same
// panel and method.
Ref<TypedEventHub<UiEvent>::Handler> FanCommandHandler(OptionFanPanel* panel)
{
    return TypedEventHub<UiEvent>::Handler::FromMethod(Ref<OptionFanPanel>(panel), &OptionFanPanel::OnUiCommand);
}
}  // namespace

Ref<GameplayDirector> OptionFanPanel::get_Director()
{
    // A found director is cached; while there is none, each call searches the scene again.
    if (!Director)
        Director = ZelvoEngine::Object::FindObjectOfType<GameplayDirector>();
    return Director;
}

// For a level named "L3" the key is "L3_fanOption".
Ref<String> OptionFanPanel::GetOptionKey()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<String> level = context ? context->GetLevelNameOrLoaded() : ZelvoEngine::Application::get_loadedLevelName();
    return level + String::FromUtf8(kOptionKeySuffix);
}

bool OptionFanPanel::PanelAllowed()
{
    Ref<GameplayDirector> director = get_Director();
    // A scene without a director counts as allowed.
    return !director || director->ShowsOptionPanel;
}

void OptionFanPanel::Start()
{
    FoldChildren();
    // On this early return the position lists stay null, which is why OnEnable and Toggle test
    // them.
    if (!PanelAllowed())
        return;
    ClosedPositions = managed::New<managed::List<Vector3>>();
    OpenPositions = managed::New<managed::List<Vector3>>();
    for (int32_t i = 0; i < Items->get_Count(); ++i)
    {
        // World positions, taken once: an item resting at y 2 gets an open place at y 7. Moving
        // the panel later does not update them.
        const Vector3 position = Items->get_Item(i)->get_transform()->get_position();
        ClosedPositions->Add(position);
        OpenPositions->Add(position + Vector3(0, kOpenRise, 0));
    }
    // Child names count from 1 and Indicators from 0, so with all markers present Option1's marker
    // sits at index 0 and answers to option 0.
    for (int32_t i = 1; i <= OptionCount; ++i)
    {
        Ref<Transform> option = TransformSearch::FindDeep(get_transform(), String::FromUtf8(kOptionNamePrefix) + managed::Int32::ToString(i));
        Ref<Transform> marker = option ? option->Find(String::FromUtf8(kIndicatorName)) : Ref<Transform>();
        if (!marker)
            continue;
        Indicators->Add(marker);
        if (Ref<ZelvoEngine::Renderer> renderer = marker->get_gameObject()->get_renderer())
            renderer->set_enabled(false);
    }
    Ref<String> key = GetOptionKey();
    // The default 0 is written only when the key is missing, so an earlier pick survives.
    if (!ProgressStore::HasKey(key, ProgressStore::LocalStore, nullptr))
        ProgressStore::SetInt(key, 0, ProgressStore::LocalStore);
}

void OptionFanPanel::OnEnable()
{
    if (Handle)
        if (Ref<Transform> arrow = Handle->get_transform()->Find(String::FromUtf8(kHandleChild)))
            arrow->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    // A move routine cut off before its end would leave Moving set, and Toggle would then refuse.
    // The flags therefore start over here, and the items go back to their closed places to match.
    Moving = IsOpen = WasPlaying = false;
    SetRenderersAndColliders(get_gameObject(), false);
    SetItemsActive(true);
    // The first OnEnable comes before Start, when no positions have been recorded yet.
    if (ClosedPositions && OpenPositions)
        for (int32_t i = 0; i < Items->get_Count() && i < ClosedPositions->get_Count(); ++i)
            Items->get_Item(i)->get_transform()->set_position(ClosedPositions->get_Item(i));
    TypedEventHub<UiEvent>::AddListener(FanCommandHandler(this));
}

void OptionFanPanel::OnDisable()
{
    Ref<Transform> transform = get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        Ref<Transform> child = transform->GetChild(i);
        // Only x and y are cleared; z keeps the child's depth.
        child->set_localPosition(Vector3(0, 0, child->get_localPosition().z));
        child->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        child->set_localScale(Vector3(kDisabledChildScale, kDisabledChildScale, kDisabledChildScale));
    }
    TypedEventHub<UiEvent>::RemoveListener(FanCommandHandler(this));
}

void OptionFanPanel::ShowIndicator(int32_t option)
{
    for (int32_t i = 0; i < Indicators->get_Count(); ++i)
        if (Ref<ZelvoEngine::Renderer> renderer = Indicators->get_Item(i)->get_gameObject()->get_renderer())
            renderer->set_enabled(i == option);
}

void OptionFanPanel::OnUiCommand(UiEvent event)
{
    if (!PanelAllowed())
        return;
    // Code 41 gives option 1; codes 39 and 43 give -1 and 3, and both are dropped with three
    // options.
    const int32_t option = event.code - kFirstOptionCode;
    if (option < 0 || option >= OptionCount)
        return;
    ProgressStore::SetInt(GetOptionKey(), option, ProgressStore::LocalStore);
    ShowIndicator(option);
}

Ref<OptionFanPanel::StateArray> OptionFanPanel::ClipStates() { return PanelAndPartnerStates(kOpenClip, Handle, kHandleClip); }

void OptionFanPanel::Toggle()
{
    if (OwnAnimationPlaying() || Moving)
        return;
    // OnEnable switched the renderers off, so they must come on before the clips play. This also
    // lights the markers below the panel, so ShowIndicator has to follow to leave just the chosen
    // one visible.
    SetRenderersAndColliders(get_gameObject(), true);
    // A stored option out of range is taken as the nearest option.
    const int32_t stored = ProgressStore::GetInt(GetOptionKey(), 0, ProgressStore::LocalStore, nullptr);
    // With three options a stored 7 shows option 2. The inner max keeps the upper bound at 0 when
    // OptionCount is 0, since std::clamp needs a lower bound no greater than the upper.
    ShowIndicator(std::clamp(stored, 0, std::max(OptionCount - 1, 0)));
    const bool wasOpen = IsOpen;
    // Speed and start time are set before Play, so that a closing clip begins at its end.
    SetClipDirection(wasOpen, ClipStates());
    if (Handle)
        if (Ref<Animation> handle = Handle->get_animation())
            handle->Play();
    if (Ref<Animation> own = get_animation())
        own->Play();
    IsOpen = !wasOpen;
    Ref<managed::List<Vector3>> targets = wasOpen ? ClosedPositions : OpenPositions;
    if (!targets)
        return;
    for (int32_t j = 0; j < Items->get_Count() && j < targets->get_Count(); ++j)
        StartCoroutine(CreateMoveRoutine(Items->get_Item(j)->get_transform(), targets->get_Item(j)));
}

void OptionFanPanel::Update()
{
    // True in the frame where a closing clip is first seen stopped.
    if (!OwnAnimationPlaying() && WasPlaying && !IsOpen)
        SetItemsActive(true);
    if (ToggleRequested)
    {
        Toggle();
        // Cleared even when Toggle refused, so a request made during a move is dropped and not
        // queued.
        ToggleRequested = false;
    }
    // Sampled last, after a possible Toggle, so the next frame can tell that a clip started here
    // has stopped.
    WasPlaying = OwnAnimationPlaying();
}

void OptionFanPanel::SetItemsActive(bool active) { SetObjectsActive(Items, active); }

void OptionFanPanel::SetRenderersAndColliders(Ref<GameObject> object, bool enabled)
{
    if (!object)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = object->get_renderer())
        renderer->set_enabled(enabled);
    if (Ref<ZelvoEngine::Collider> collider = object->get_collider())
        collider->set_enabled(enabled);
    Ref<Transform> transform = object->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetRenderersAndColliders(transform->GetChild(i)->get_gameObject(), enabled);
}

void OptionFanPanel::SetClipDirection(bool reverse, Ref<StateArray> states)
{
    for (int32_t i = 0; i < states->GetLength(); ++i)
        if (Ref<ZelvoEngine::AnimationState> state = (*states)[i])
        {
            // Backwards, a clip of 0.5 s starts at 0.5 and runs to 0; forwards it starts at 0.
            state->set_speed(reverse ? -1.0f : 1.0f);
            state->set_time(reverse ? state->get_length() : 0.0f);
        }
}

// The routines of one Toggle share the single Moving flag. They start in the same frame with the
// same speed, so they also finish in the same frame.
managed::IEnumerator OptionFanPanel::CreateMoveRoutine(Ref<Transform> target, Vector3 end)
{
    Ref<OptionFanPanel> owner(this);
    owner->Moving = true;
    const Vector3 start = target->get_position();
    float t = 0;
    // A MoveSpeed of 1 takes about one second and 2 about half. It must be positive, or t never
    // reaches 1 and Moving stays set.
    while (t < 1)
    {
        target->set_position(Vector3::Lerp(start, end, t));
        t += owner->MoveSpeed * ZelvoEngine::Time::get_deltaTime();
        co_yield Ref<managed::Object>();
    }
    // The last Lerp ran with t below 1, so the exact end is set here.
    target->set_position(end);
    owner->Moving = false;
}
}  // namespace Game
