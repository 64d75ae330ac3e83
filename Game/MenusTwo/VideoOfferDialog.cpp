/*
 * Switches the dialog's panels, buttons and flags from the callbacks of its video slot. Awake
 * hooks the callbacks up before it first refreshes the slot, and OnDestroy unhooks them before
 * disposing of it. The ready flag decides what a press of the offer button does, while the loading
 * flag is shared with the text coroutine, which polls it to know when to stop. The ad event is a
 * second route into the unavailable panel, used to change its words.
 */
#include "Game/MenusTwo/VideoOfferDialog.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/VideoOfferAvailable.h"
#include "Game/Services/RewardedVideoSlot.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/Camera.h"

MANAGED_REGISTER(Game::VideoOfferDialog, Game::kGameImage, "", "VideoOfferDialog")
{
    MANAGED_FIELD(readyPanel);
    MANAGED_FIELD(unavailablePanel);
    MANAGED_FIELD(watchButton);
    MANAGED_FIELD(unavailableButton);
    MANAGED_FIELD(readyMark);
    MANAGED_FIELD(loadingText);
    MANAGED_FIELD(noVideoDialog);
    MANAGED_FIELD(placement);
    MANAGED_FIELD(noVideoWords);
    MANAGED_FIELD(unconfirmedWords);
    MANAGED_FIELD(loading);
    MANAGED_FIELD(ready);
    MANAGED_FIELD(rewardUnconfirmed);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(ShowLoading);
    MANAGED_METHOD(ShowReady);
    MANAGED_METHOD(ShowUnavailable);
    MANAGED_METHOD(ClearLoading);
    MANAGED_METHOD(ConfirmAndClearLoading);
    MANAGED_METHOD(OnOfferButton);
    MANAGED_METHOD(OnHidden);
    MANAGED_METHOD(OnAdEvent);
    MANAGED_METHOD(AnimateLoadingText);
}

namespace Game
{
using managed::Ref;
using managed::String;
using SlotAction = RewardedVideoSlot::Action;

// The ad event of a watched video whose reward the service did not confirm.
constexpr int32_t kRewardNotConfirmed = 3;

namespace
{
// The null test lets a dialog leave out any of the panels and word lines passed here.
void SetObjectActive(const Ref<ZelvoEngine::GameObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

void SetComponentObjectActive(const Ref<ZelvoEngine::Component>& component, bool active)
{
    if (component)
        component->get_gameObject()->SetActive(active);
}
}  // namespace

void VideoOfferDialog::Awake()
{
    Ref<VideoOfferDialog> self(this);
    // The level-complete bar offers this dialog when its placement has an ad: the dialog plays that
    // one (the first placement is loaded only in builds with the video button).
    placement = RewardedVideoSlot::Create(VideoOfferAvailable::Placement());
    // The slot's numbering: 3 is the video watched to its end (result 2), 5 a show that ended
    // without it (result 0); its action names say it the other way round.
    placement->Loading = SlotAction::FromMethod(self, &VideoOfferDialog::ShowLoading);
    placement->Ready = SlotAction::FromMethod(self, &VideoOfferDialog::ShowReady);
    placement->NotAvailable = SlotAction::FromMethod(self, &VideoOfferDialog::ShowUnavailable);
    placement->Closed = SlotAction::FromMethod(self, &VideoOfferDialog::ConfirmAndClearLoading);
    placement->Completed = SlotAction::FromMethod(self, &VideoOfferDialog::ClearLoading);
    // Comes after the handlers are set, as a report made during this call would otherwise be lost.
    placement->Refresh();
    // After the slot's own handler, which has shown the unavailable panel by then.
    OnlineServices::add_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &VideoOfferDialog::OnAdEvent));
    // Combining keeps the handlers onHidden already has; a plain assignment would drop them.
    onHidden = Action::Combine(onHidden, Action::FromMethod(self, &VideoOfferDialog::OnHidden));
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // The rest only builds the no-video dialog. Returning early leaves noVideoDialog as it was,
    // and if that is empty, a press without a ready video does nothing.
    if (!data || !data->noVideoDialogPrefab)
        return;
    Ref<ZelvoEngine::GameObject> copy = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(data->noVideoDialogPrefab.Get()));
    if (!copy)
        return;
    // Puts the copy one unit further along z than the camera: a camera at (0, 5, -10) gives (0, 5,
    // -9). Without a tagged camera the copy keeps the position it was created with.
    if (Ref<ZelvoEngine::Camera> camera = SceneRefs::GetTaggedCamera())
        copy->get_transform()->set_position(camera->get_transform()->get_position() + ZelvoEngine::Vector3{0, 0, 1});
    noVideoDialog = copy->GetComponent<ConfirmDialog>();
    // The copy stays hidden until OnOfferButton shows it.
    if (noVideoDialog)
        noVideoDialog->Hide();
}

void VideoOfferDialog::OnDestroy()
{
    // Done before the placement test, so the handler is removed even when there is no slot. The
    // delegate is built anew, so the removal relies on a match by object and method.
    OnlineServices::remove_AdEvent(OnlineServices::AdResultHandler::FromMethod(Ref<VideoOfferDialog>(this), &VideoOfferDialog::OnAdEvent));
    if (!placement)
        return;
    // The handlers are cleared before Dispose, so nothing the slot reports while shutting down can
    // reach this dialog.
    placement->Loading = nullptr;
    placement->Ready = nullptr;
    placement->NotAvailable = nullptr;
    placement->Closed = nullptr;
    placement->Completed = nullptr;
    placement->Dispose();
}

// Both buttons are bound to the same message, so OnOfferButton cannot tell which one was pressed
// and goes by the ready flag. A missing button or binding is skipped.
void VideoOfferDialog::BindButton(const Ref<UiWidget>& button, bool bound)
{
    if (!button)
        return;
    Ref<UiBinding> binding = button->get_Binding();
    if (!binding)
        return;
    if (bound)
        binding->Bind(Ref<ZelvoEngine::Component>(this), String::FromUtf8(kOfferMessage));
    else
        binding->Clear();
}

void VideoOfferDialog::OnAdEvent(Ref<String> placementName, int32_t kind, Ref<String>)
{
    // The event also carries other kinds and may name other placements; only an unconfirmed reward
    // for this dialog's own slot passes. The null tests come first because Equals is called on the
    // name.
    if (kind != kRewardNotConfirmed || !placement || !placementName || !placementName->Equals(placement->Placement.Get()))
        return;
    // Must be set before ShowUnavailable, which reads it to choose the words. It holds until the
    // next loading or ready report, so a repeated unavailable report keeps the same explanation.
    rewardUnconfirmed = true;
    ShowUnavailable();
}

void VideoOfferDialog::ShowLoading()
{
    rewardUnconfirmed = false;
    SetComponentObjectActive(readyMark, false);
    SetObjectActive(unavailablePanel, false);
    SetObjectActive(readyPanel, true);
    // Unbinding both buttons is what keeps presses out while loading; the ready flag keeps its
    // former value here.
    BindButton(watchButton, false);
    BindButton(unavailableButton, false);
    if (loadingText)
        loadingText->get_gameObject()->SetActive(true);
    loading = true;
    StartCoroutine(AnimateLoadingText());
}

// Tests the whole hierarchy, so the text also counts as not showing when a parent of it is
// inactive.
bool VideoOfferDialog::LoadingTextShowing() { return loadingText && loadingText->get_gameObject()->get_activeInHierarchy(); }

// Shows an empty text for 0.6 seconds, then one, two and three dots for 0.6 seconds each, a round
// of 1.8 seconds. The flag and the text's visibility are tested before each step, so a change is
// noticed after one wait at most.
managed::IEnumerator VideoOfferDialog::AnimateLoadingText()
{
    if (!loadingText)
        co_return;
    loadingText->set_text(String::Empty());
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kLoadingStepSeconds);
    while (true)
    {
        if (!loading)
        {
            loadingText->get_gameObject()->SetActive(false);
            co_return;
        }
        for (const char* step : kLoadingTexts)
        {
            if (!LoadingTextShowing() || !loading)
                co_return;
            loadingText->set_text(String::FromUtf8(step));
            co_yield managed::New<ZelvoEngine::WaitForSeconds>(kLoadingStepSeconds);
        }
    }
}

void VideoOfferDialog::ShowReady()
{
    rewardUnconfirmed = false;
    SetObjectActive(unavailablePanel, false);
    SetObjectActive(readyPanel, true);
    SetComponentObjectActive(readyMark, true);
    BindButton(watchButton, true);
    // Hiding the text also ends a running animation, which finds it no longer showing at its next
    // step.
    if (loadingText)
        loadingText->get_gameObject()->SetActive(false);
    loading = false;
    ready = true;
}

void VideoOfferDialog::ShowUnavailable()
{
    // The two lines get opposite values, so only one of them is switched on at a time.
    SetObjectActive(noVideoWords, !rewardUnconfirmed);
    SetObjectActive(unconfirmedWords, rewardUnconfirmed);
    SetObjectActive(unavailablePanel, true);
    SetObjectActive(readyPanel, false);
    // This button stays live without a video: with ready false, a press leads to the no-video
    // dialog.
    BindButton(unavailableButton, true);
    loading = false;
    ready = false;
}

void VideoOfferDialog::ConfirmAndClearLoading()
{
    // The local Ref keeps the action alive during the call, even if a handler replaces onConfirm.
    if (Ref<Action> confirm = onConfirm)
        confirm->Invoke();
    loading = false;
}

void VideoOfferDialog::OnOfferButton()
{
    if (ready)
    {
        if (placement)
            placement->Show();
    }
    else if (noVideoDialog)
        noVideoDialog->Show();
}

// Asks the slot again at each showing, so the panels do not rest on what it reported when the
// dialog woke.
void VideoOfferDialog::OnShown()
{
    if (placement)
        placement->Refresh();
}

// Reached through the onHidden action that Awake extended, not through an override as OnShown is.
void VideoOfferDialog::OnHidden()
{
    if (placement)
        placement->Cancel();
}
}  // namespace Game
