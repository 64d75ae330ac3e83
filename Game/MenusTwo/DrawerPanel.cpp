/*
 * Runs a drawer as a small state machine around its clip. Toggle starts the clips and flips IsOpen
 * at once, so IsOpen tells where the drawer is heading, not whether it has arrived. Update
 * compares WasPlaying with the present state to notice the end of a closing clip and then brings
 * the covered items back. Toggle may also raise PendingReset, which a later Update handles.
 */
#include "Game/MenusTwo/DrawerPanel.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/Util.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/OptionFanPanel.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::DrawerPanel, Game::kGameImage, "", "DrawerPanel")
{
    MANAGED_FIELD(Items);
    MANAGED_FIELD(Partner);
    MANAGED_FIELD(Limit);
    MANAGED_FIELD(IsOpen);
    MANAGED_FIELD(WasPlaying);
    MANAGED_FIELD(Seen);
    MANAGED_FIELD(PendingReset);
    MANAGED_METHOD(get_IsOpen);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(SetDirection);
    MANAGED_METHOD(SetRenderersAndColliders);
    MANAGED_METHOD(SetItemsActive);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(Toggle);
    MANAGED_METHOD(OnKey);
    MANAGED_NATIVE_FIELD(m_KeysTaken);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Animation;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Collected afresh at each call, so a change of Partner is picked up by the next Toggle.
Ref<DrawerPanel::StateArray> DrawerPanel::ClipStates() { return PanelAndPartnerStates(kOwnClip, Partner, kPartnerClip); }

void DrawerPanel::Start()
{
    // Brings clips, renderers, colliders and items into line with the authored IsOpen without
    // playing anything.
    SetDirection(ClipStates(), IsOpen);
    if (Partner)
        if (Ref<Transform> arrow = Partner->get_transform()->Find(String::FromUtf8(kPartnerChild)))
            arrow->set_rotation(ZelvoEngine::Quaternion::get_identity());
    SetRenderersAndColliders(get_gameObject(), IsOpen);
    SetItemsActive(!IsOpen);
    // Read once; Toggle decides on the hint from this copy.
    Seen = ProgressStore::GetBool(String::FromUtf8(kSeenKey), false, ProgressStore::LocalStore, nullptr);
}

void DrawerPanel::SetDirection(Ref<StateArray> states, bool reverse) { OptionFanPanel::SetClipDirection(reverse, states); }

void DrawerPanel::SetRenderersAndColliders(Ref<GameObject> object, bool on) { OptionFanPanel::SetRenderersAndColliders(object, on); }

void DrawerPanel::SetItemsActive(bool on) { SetObjectsActive(Items, on); }

// Forces the closed state without a clip. Each child loses its x and y offset but keeps its depth:
// (3, 4, -1) becomes (0, 0, -1).
void DrawerPanel::Reset()
{
    Ref<Transform> transform = get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        Ref<Transform> child = transform->GetChild(i);
        child->set_localPosition(Vector3(0, 0, child->get_localPosition().z));
        child->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        child->set_localScale(Vector3(kResetScale, kResetScale, kResetScale));
    }
    IsOpen = false;
}

void DrawerPanel::Toggle()
{
    // A toggle during the panel's own clip is dropped, not queued.
    if (OwnAnimationPlaying())
        return;
    SetRenderersAndColliders(get_gameObject(), true);
    // Uses IsOpen before it flips: false plays the clips forwards to open, true plays them in
    // reverse to close.
    SetDirection(ClipStates(), IsOpen);
    if (Ref<Animation> own = get_animation())
        own->Play();
    if (Partner)
        if (Ref<Animation> partner = Partner->get_animation())
            partner->Play();
    const bool wasOpen = IsOpen;
    IsOpen = !wasOpen;
    TakeKeys(IsOpen);
    // Items go away as opening starts. On closing they stay hidden here, and Update restores them
    // when the clip ends.
    if (!wasOpen)
        SetItemsActive(false);
    if (Seen)
        return;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->DrawerHintSent)
        return;
    // Marked before sending, so code that reacts to the hint already finds it sent.
    director->DrawerHintSent = true;
    TutorialHint hint;
    Util::StoreIntPair(hint, kHintEvent, false);
    TypedEventHub<TutorialHint>::Send(hint);
    PendingReset = true;
}

void DrawerPanel::Update()
{
    const bool playing = OwnAnimationPlaying();
    // True just on the first Update after a clip has stopped with the drawer closed.
    if (!playing && WasPlaying && !IsOpen)
        SetItemsActive(true);
    if (PendingReset)
    {
        Reset();
        Toggle();
        PendingReset = false;
    }
    // Asked again instead of reusing the value from above, because the Toggle in between may have
    // started a clip.
    WasPlaying = OwnAnimationPlaying();
}

void DrawerPanel::LateUpdate()
{
    Ref<Transform> parent = get_transform()->get_parent();
    if (!parent || !Limit || !Partner)
        return;
    const Vector3 p = parent->get_position();
    const float limitY = Limit->get_transform()->get_position().y;
    // Keeps the partner from following below the limit: with this parent at y 1 and the limit at
    // 2, the partner's parent goes to y 2 with this parent's x and z. At or above the limit it is
    // left alone.
    if (p.y < limitY)
        if (Ref<Transform> partnerParent = Partner->get_transform()->get_parent())
            partnerParent->set_position(Vector3(p.x, limitY, p.z));
}

void DrawerPanel::OnDisable()
{
    // The panel may be disabled while open or in mid-clip, when Update can't finish the job, so
    // items and keys are given back here.
    SetItemsActive(true);
    TakeKeys(false);
}

void DrawerPanel::OnKey(int32_t code)
{
    // While the clip plays, Toggle ignores the request, so a back key pressed then has no effect.
    if (code == kBackKey && IsOpen)
        Toggle();
}

void DrawerPanel::TakeKeys(bool take)
{
    Ref<DrawerPanel> self(this);
    UiEventHub::CaptureKeys(self, UiEventHub::KeyHandler::FromMethod(self, &DrawerPanel::OnKey), take, m_KeysTaken);
}
}  // namespace Game
