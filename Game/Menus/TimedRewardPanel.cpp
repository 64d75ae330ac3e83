/*
 * Offers a video for a second payout and follows the reward manager's events to decide what to
 * show. Start finds the parts and hides them; Activate then calls Refresh at once or leaves it to
 * the manager's ready event. Refresh picks the ready or waiting look and turns the colliders on.
 * OnPressed starts the video or opens a dialog, and OnRewarded pays, hides the panel and lets go
 * of the reward event. The handlers sit on the shared manager, so OnDestroy takes them off.
 */
#include "Game/Menus/TimedRewardPanel.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/RewardPieces.h"
#include "Game/Services/TimedRewardManager.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::TimedRewardPanel, Game::kGameImage, "", "TimedRewardPanel")
{
    MANAGED_FIELD(rewardOriginA);
    MANAGED_FIELD(rewardOriginB);
    MANAGED_FIELD(rewardOriginC);
    MANAGED_FIELD(labelSize);
    MANAGED_FIELD(labelSizeAlt);
    MANAGED_FIELD(colliders).Private();
    MANAGED_FIELD(readyObject).Private();
    MANAGED_FIELD(waitingObject).Private();
    MANAGED_FIELD(infoLabels).Private();
    MANAGED_FIELD(dialog).Private();
    MANAGED_FIELD(owner).Private();
    MANAGED_FIELD(pressed).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Activate);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(OnVideoAvailabilityChanged);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnRewarded);
    MANAGED_METHOD(HideAll);
    MANAGED_METHOD(FormatLabels);
    MANAGED_METHOD(get_Owner);
    MANAGED_METHOD(set_Owner);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using Event = TimedRewardManager::Event;

namespace
{
// Gives null when the child does not exist. ShowPanelPart accepts that, so a panel may lack any of
// its named parts.
Ref<GameObject> PanelChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent->Find(String::FromUtf8(name));
    return child ? child->get_gameObject() : nullptr;
}

void ShowPanelPart(const Ref<GameObject>& target, bool shown)
{
    if (target)
        target->SetActive(shown);
}
}  // namespace

void TimedRewardPanel::Start()
{
    const Ref<Transform> self = get_transform();
    readyObject = PanelChild(self, kReadyName);
    waitingObject = PanelChild(self, kWaitingName);
    infoLabels = PanelChild(self, kInfoName);
    // The true argument includes inactive children, so colliders under parts that are hidden at
    // this point are collected too.
    colliders = get_gameObject()->GetComponentsInChildren<ZelvoEngine::Collider>(true);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (data && data->confirmDialogPrefab)
    {
        Ref<GameObject> copy = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(data->confirmDialogPrefab.Get()));
        dialog = copy ? copy->GetComponent<ConfirmDialog>() : nullptr;
        if (dialog)
        {
            // The dialog is placed one unit further along z than the tagged camera. Without a
            // camera it keeps the position it was created with.
            if (Ref<ZelvoEngine::Camera> camera = SceneRefs::GetTaggedCamera())
                copy->get_transform()->set_position(camera->get_transform()->get_position() + ZelvoEngine::Vector3(0, 0, 1));
            dialog->Hide();
        }
    }
    // The labels are filled before HideAll, once per panel, because formatting uses up their
    // placeholders.
    if (infoLabels)
        FormatLabels(infoLabels->get_transform());
    HideAll();
}

void TimedRewardPanel::FormatLabels(Ref<Transform> labels)
{
    Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance();
    // Without a manager the placeholder is filled with empty text, so a raw {0} does not stay on
    // screen.
    const Ref<String> cooldown = manager ? manager->GetCooldownText() : String::Empty();
    auto meshes = labels->GetComponentsInChildren<ZelvoEngine::TextMesh>(true);
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        const Ref<ZelvoEngine::TextMesh>& mesh = meshes->Data()[i];
        if (Ref<TextLabel> label = mesh->GetComponent<TextLabel>())
        {
            // The label has to be localized first, since the localized text is the pattern that
            // Format fills below. The component is then disabled and the finished text is set on
            // the mesh directly. For example, "Again in {0}" with the cooldown text "5 min"
            // becomes "Again in 5 min".
            label->LocalizeCurrentText(nullptr);
            label->set_enabled(false);
        }
        if (Ref<String> text = mesh->get_text())
            mesh->set_text(managed::Format(text, cooldown));
    }
}

void TimedRewardPanel::EnableColliders(bool enabled)
{
    // The array is null until Start has run, and single entries may be null; both are skipped.
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
        if (const Ref<ZelvoEngine::Collider>& collider = colliders->Data()[i])
            collider->set_enabled(enabled);
}

void TimedRewardPanel::HideAll()
{
    ShowPanelPart(readyObject, false);
    ShowPanelPart(waitingObject, false);
    ShowPanelPart(infoLabels, false);
    EnableColliders(false);
}

void TimedRewardPanel::Activate()
{
    Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance();
    if (!manager)
        return;
    // If the manager is already in its ready state, Refresh runs directly instead of waiting for
    // the event. Otherwise the handler stays on the event until OnDestroy removes it.
    if (manager->get_State() == TimedRewardManager::kReadyState)
        Refresh();
    else
        manager->ready = Event::Combine(manager->ready, Event::FromMethod(Ref<TimedRewardPanel>(this), &TimedRewardPanel::Refresh));
}

void TimedRewardPanel::Refresh()
{
    Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance();
    // While the timer runs nothing is changed, so a panel that Start has just hidden stays hidden
    // and its colliders stay off.
    if (!manager || GameTimer::IsRunning())
        return;
    if (manager->get_IsReady())
    {
        ShowPanelPart(infoLabels, true);
        ShowPanelPart(readyObject, true);
        ShowPanelPart(waitingObject, false);
    }
    else
    {
        ShowPanelPart(infoLabels, false);
        ShowPanelPart(readyObject, false);
        ShowPanelPart(waitingObject, !GameConfig::IsStringAEqualToLiteral());
        // With no video yet, the panel listens for a change in availability and requests a video
        // unless one is already loading. The handler is added before the request, so a change
        // reported during the request reaches the panel.
        manager->availabilityChanged =
            Event::Combine(manager->availabilityChanged,
                           Event::FromMethod(Ref<TimedRewardPanel>(this), &TimedRewardPanel::OnVideoAvailabilityChanged));
        if (!manager->get_IsLoading())
            manager->RequestVideo();
    }
    // The colliders are on in the waiting look as well, because a press there opens the dialog.
    EnableColliders(true);
}

void TimedRewardPanel::OnVideoAvailabilityChanged()
{
    // While there is still no video, Refresh can add this same handler to the event again before
    // the removal below runs.
    Refresh();
    if (Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance())
        manager->availabilityChanged =
            Event::Remove(manager->availabilityChanged,
                          Event::FromMethod(Ref<TimedRewardPanel>(this), &TimedRewardPanel::OnVideoAvailabilityChanged));
}

void TimedRewardPanel::OnPressed()
{
    Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance();
    // The flag blocks further presses until OnRewarded clears it, so the reward handler is not
    // added a second time for the same video.
    if (pressed || !manager)
        return;
    if (manager->get_IsReady())
    {
        manager->rewarded =
            Event::Combine(manager->rewarded, Event::FromMethod(Ref<TimedRewardPanel>(this), &TimedRewardPanel::OnRewarded));
        manager->ShowVideo();
        pressed = true;
    }
    else if (dialog)
    {
        dialog->Show();
    }
}

void TimedRewardPanel::OnRewarded()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    // A missing table counts as 0 and a negative entry is raised to 0, so a payout cannot take
    // coins away.
    auto amount = [&](int32_t i) {
        return table ? std::max(0, table->GetValue<int32_t>(String::FromUtf8(kRewardTable), String::FromUtf8(kRewardKeys[i]))) : 0;
    };
    const int32_t flags = owner ? owner->get_RewardFlags() : 0;
    // Origins, bits and kRewardKeys are parallel: index 0 is completion, 1 is challenge and 2 is
    // final. Reordering one of them means reordering all three.
    const Ref<GameObject> origins[3] = {rewardOriginA, rewardOriginB, rewardOriginC};
    const int32_t bits[3] = {LevelCompleteScreen::kPaidCompletion, LevelCompleteScreen::kPaidChallenge,
                             LevelCompleteScreen::kPaidFinal};
    int32_t total = 0;
    // Just the rewards flagged by the owner are paid again. With the completion and final bits set
    // and amounts of 10 and 30, the challenge is skipped and total is 40. Without an owner the
    // flags are 0 and total stays 0.
    for (int32_t i = 0; i < 3; ++i)
    {
        if ((flags & bits[i]) == 0)
            continue;
        const int32_t a = amount(i);
        RewardPieces::Spray(origins[i], a, 0);
        total += a;
    }
    if (total != 0)
        ProgressStore::AddCoins(total);
    // The report is sent for a total of 0 too, unlike the coin update above.
    LevelCompleteReports::CurrencyEarned(String::FromUtf8(kCurrencyKey), total);
    HideAll();
    if (Ref<TimedRewardManager> manager = TimedRewardManager::get_Instance())
        manager->rewarded =
            Event::Remove(manager->rewarded, Event::FromMethod(Ref<TimedRewardPanel>(this), &TimedRewardPanel::OnRewarded));
    pressed = false;
}

void TimedRewardPanel::OnDestroy()
{
    // Reads the instance field directly, so this works on a manager that is already held there and
    // does nothing when the field is null.
    Ref<TimedRewardManager> manager = TimedRewardManager::instance;
    if (!manager)
        return;
    const Ref<TimedRewardPanel> self(this);
    // The panel does not record which handlers it added, so it asks for the removal of all three.
    // One left behind would let the manager call a destroyed panel.
    manager->ready = Event::Remove(manager->ready, Event::FromMethod(self, &TimedRewardPanel::Refresh));
    manager->rewarded = Event::Remove(manager->rewarded, Event::FromMethod(self, &TimedRewardPanel::OnRewarded));
    manager->availabilityChanged =
        Event::Remove(manager->availabilityChanged, Event::FromMethod(self, &TimedRewardPanel::OnVideoAvailabilityChanged));
}
}  // namespace Game
