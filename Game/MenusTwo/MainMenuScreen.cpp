/*
 * Runs the main menu: it swaps panels, answers button messages and keeps the buttons that depend
 * on outside services in step with their state. Awake and Start turn some panel fields from
 * prefabs into hidden instances, and the methods that show those panels rely on that. Start also
 * listens for sign-in changes, gives first-run items and shows a stored message. Sign-in events, a
 * return to the main panel and application pauses lead to UpdateServicesButton, which decides
 * whether the services button can be seen and pressed. The key handler closes what is open, one
 * step per press.
 */
#include "Game/MenusTwo/MainMenuScreen.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/OnlineEventHub.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ReloadService.h"
#include "Game/Levels/RemoteMessageKeys.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Menus/ChildStacker.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/MenusTwo/AdsPopup.h"
#include "Game/MenusTwo/PopupFactory.h"
#include "Game/MenusTwo/SharedRewardPopup.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Services/PlatformSignIn.h"
#include "Game/Services/RecordingReplayWords.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/WebLink.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Platform/iPhone.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::MainMenuScreen, Game::kGameImage, "", "MainMenuScreen")
{
    MANAGED_FIELD(mainPanel);
    MANAGED_FIELD(morePanel);
    MANAGED_FIELD(extraPanel);
    MANAGED_FIELD(quitDialog);
    MANAGED_FIELD(messagePanel);
    MANAGED_FIELD(sidePanel);
    MANAGED_FIELD(rewardPopupPrefab);
    MANAGED_FIELD(infoPanel);
    MANAGED_FIELD(playWidget);
    MANAGED_FIELD(servicesButton);
    MANAGED_FIELD(flagAObject);
    MANAGED_FIELD(recordingButton);
    MANAGED_FIELD(toggleOpen);
    MANAGED_FIELD(animateServicesButton);
    MANAGED_FIELD(toggleRoot);
    MANAGED_FIELD(flagABadge);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(IsMenuIdle);
    MANAGED_METHOD(SetPlayReceiver);
    MANAGED_METHOD(ResetToggle);
    MANAGED_METHOD(OnRewardMessage);
    MANAGED_METHOD(SetBadgeCount);
    MANAGED_METHOD(RefreshButtons);
    MANAGED_METHOD(UpdateServicesButton);
    MANAGED_METHOD(OnPlayPressed);
    MANAGED_METHOD(OnSpecialScenePressed);
    MANAGED_METHOD(ShowMainPanel);
    MANAGED_METHOD(ShowMorePanel);
    MANAGED_METHOD(ShowMainPanelOnly);
    MANAGED_METHOD(OpenSidePanel);
    MANAGED_METHOD(CloseSidePanel);
    MANAGED_METHOD(OpenExtraPanels);
    MANAGED_METHOD(ShowInfoPanel);
    MANAGED_METHOD(ShowQuitDialog);
    MANAGED_METHOD(OpenLinkKind0);
    MANAGED_METHOD(OpenLinkKind1);
    MANAGED_METHOD(OpenLinkKind2);
    MANAGED_METHOD(OpenLinkKind3);
    MANAGED_METHOD(OpenLinkKind4);
    MANAGED_METHOD(OpenLinkKind5);
    MANAGED_METHOD(OpenFixedUrl);
    MANAGED_METHOD(SpawnResourcePrefab);
    MANAGED_METHOD(ShowMessagePanelEmpty);
    MANAGED_METHOD(ShowMessagePanelText);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowPlatformUI);
    MANAGED_METHOD(OnServicesPressed);
    MANAGED_METHOD(ToggleFullScreen);
    MANAGED_METHOD(ToggleAnimation);
    MANAGED_METHOD(OnReplayPressed);
    MANAGED_METHOD(OnReloadPressed);
    MANAGED_METHOD(OnReloaded);
    MANAGED_METHOD(OnMessageDismissed);
    MANAGED_METHOD(OnMessageConfirmed);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> MenuText(const char* text) { return String::FromUtf8(text); }

// The online hub keeps the achievements the services button shows: they need no sign-in, and the
// button stays where the service cannot be reached.
bool AchievementsShowSignedOut(const Ref<AchievementReporter>& reporter)
{
    // The cast gives null for a service of another type, so just an OnlineEventHub can answer yes.
    // No reporter means no.
    Ref<OnlineEventHub> hub = reporter ? managed::As<OnlineEventHub>(reporter->Service) : nullptr;
    return hub && hub->CanShowAchievements();
}

// A missing store name matches no literal, so Awake then leaves the store object in place.
bool StoreIs(const Ref<String>& store, const char16_t* literal) { return store && store->View() == literal; }

// Asks whether an instance exists before fetching it, so callers get null where there is none and
// must test for it.
Ref<AchievementReporter> Reporter()
{
    return AchievementReporter::get_IsInstantiated() ? AchievementReporter::get_Instance() : nullptr;
}

Ref<Transform> FindUnder(const Ref<GameObject>& root, const char* name)
{
    return root ? TransformSearch::FindDeep(root->get_transform(), MenuText(name)) : nullptr;
}
}  // namespace

// Looks at the whole hierarchy: a panel that is switched on under a switched-off parent counts as
// not shown.
bool MainMenuScreen::IsActive(const Ref<GameObject>& panel) { return panel && panel->get_activeInHierarchy(); }

// Accepts null, so a menu without one of the optional panels can use the same show and hide
// methods.
void MainMenuScreen::SetShown(const Ref<GameObject>& panel, bool shown)
{
    if (panel)
        panel->SetActive(shown);
}

void MainMenuScreen::ShowOverlay(bool shown)
{
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(shown);
}

// The caller overwrites its prefab field with the result, so later SetActive calls touch the
// instance and not the prefab. Each call makes another copy, so a field should pass through here
// once. Null stays null.
Ref<GameObject> MainMenuScreen::Replace(const Ref<GameObject>& prefab)
{
    if (!prefab)
        return nullptr;
    Ref<GameObject> instance = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    instance->SetActive(false);
    return instance;
}

void MainMenuScreen::Awake()
{
    DebugUtil::AssertNotNull(mainPanel, MenuText("The main menu has no main panel."));
    DebugUtil::AssertNotNull(morePanel, MenuText("The main menu has no panel of more options."));
    // Kept in a field so that RefreshButtons can switch the object on again after switching it
    // off.
    flagAObject = GameObject::Find(MenuText(kFlagAObject));
    infoPanel = Replace(infoPanel);
    SetShown(sidePanel, false);
    if (extraPanel)
        extraPanel = Replace(extraPanel);
    // A missing key reads as false, so the badge shows under flag A until the key is stored as
    // true.
    if (flagABadge)
        flagABadge->SetActive(GameConfig::get_FlagA() && !ProgressStore::GetBool(MenuText(kBadgeSeenKey), false, ProgressStore::LocalStore, nullptr));
    const Ref<String> store = GameConfig::get_StringA();
    bool removeStoreObject = StoreIs(store, kStoreFirst);
    if (!removeStoreObject && GameConfig::get_FlagC() && StoreIs(store, kStoreSecond))
    {
        removeStoreObject = true;
        for (const char16_t* exception : kStoreExceptions)
            removeStoreObject = removeStoreObject && !StoreIs(store, exception);
    }
    if (removeStoreObject)
        if (Ref<GameObject> storeObject = GameObject::Find(MenuText(kStoreObject)))
            Destroy(storeObject.Get());
}

void MainMenuScreen::Start()
{
    servicesButton = GameObject::Find(MenuText(kServicesButton));
    // OnDestroy takes this listener off again by the same object and method, so the two calls must
    // be changed together. Between them a disabled menu still follows sign-in changes.
    PlatformSignIn::AddListener(PlatformSignIn::Handler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::RefreshButtons));
    // Copied here and not in Awake, so nothing may show this panel before Start: until now the
    // field holds the prefab.
    morePanel = Replace(morePanel);
    // Sets the buttons once without waiting for a sign-in event.
    RefreshButtons(0);
    GiveFirstRunGifts();
    if (!InstanceAndFlagQuery::IsSet())
        HideServiceButtons();
    ShowStoredMessage();
    TypedEventHub<UiEvent>::Send(UiEvent(kMenuMusicCommand));
}

void MainMenuScreen::GiveFirstRunGifts()
{
    Ref<String> key = MenuText(kFirstRunKey);
    if (ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
        return;
    // Stored before the item list is looked at, so the gifts get one attempt per local store. A
    // run that finds no list, or fewer than the two items the loop takes, gives nothing and is not
    // repeated.
    ProgressStore::SetBool(key, true, ProgressStore::LocalStore);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::ItemList> items = data ? data->consumableItems : nullptr;
    if (!items || items->get_Count() <= 1)
        return;
    for (int32_t i = 0; i < 2; ++i)
    {
        Ref<String> name = items->get_Item(i)->name;
        ProgressStore::AddItems(name, 1);
        GameAnalytics::ReportItemGained(name, MenuText(kGiftSource), 1);
    }
}

// Without the cloud services their two buttons go and the stack closes the gap.
void MainMenuScreen::HideServiceButtons()
{
    Ref<Transform> stack = FindUnder(mainPanel, kButtonStack);
    if (!stack)
        return;
    // A name the stack lacks is skipped, so one absent button does not keep the other from being
    // hidden.
    for (const char* name : kServiceButtons)
        if (Ref<Transform> button = stack->Find(MenuText(name)))
            button->get_gameObject()->SetActive(false);
    if (Ref<ChildStacker> stacker = stack->GetComponent<ChildStacker>())
        stacker->Arrange();
}

// A kind of 1 is shown once for each value of StringB, because that value is part of the shown
// key: after 5.2 has been marked, 5.3 makes a new key and the message can appear again. Higher
// kinds have no such mark and come back at each start until dismissal deletes the stored kind.
void MainMenuScreen::ShowStoredMessage()
{
    const int32_t kind = ProgressStore::GetInt(MenuText(RemoteMessageKeys::KindKey), -1, ProgressStore::LocalStore, nullptr);
    if (kind == 1)
    {
        Ref<String> version = GameConfig::get_StringB();
        Ref<String> shownKey = MenuText(RemoteMessageKeys::ShownKeyPrefix) + (version ? version : String::Empty());
        if (ProgressStore::HasKey(shownKey, ProgressStore::LocalStore, nullptr))
            return;
        ProgressStore::SetBool(shownKey, true, ProgressStore::LocalStore);
    }
    // The default of -1 fails the kind test, so a store without a message opens no popup.
    if (ZelvoEngine::Application::get_internetReachability() == 0 || kind < 1)
        return;
    // Kind 2 takes text 0 and kind 3 takes text 1; kind 1 and kinds from 4 up share text 2.
    const char* text = kind == 2 ? kMessageTexts[0] : (kind == 3 ? kMessageTexts[1] : kMessageTexts[2]);
    Ref<MainMenuScreen> self(this);
    PopupFactory::ShowMessagePopup(kind, MenuText(kMessagePopupName), MenuText(text),
                                   PopupFactory::Callback::FromMethod(self, &MainMenuScreen::OnMessageDismissed),
                                   PopupFactory::Callback::FromMethod(self, &MainMenuScreen::OnMessageConfirmed));
}

// Paired with OnDisable, so a disabled menu does not answer keys meant for another screen. Both
// build their handler from the same object and method, which is what ties the removal to this
// registration.
void MainMenuScreen::OnEnable()
{
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::OnKey));
}

void MainMenuScreen::OnDisable()
{
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::OnKey));
}

void MainMenuScreen::OnDestroy()
{
    PlatformSignIn::RemoveListener(PlatformSignIn::Handler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::RefreshButtons));
}

void MainMenuScreen::OnApplicationPause(bool paused)
{
    // On resuming, the sign-in state is read afresh, as it may have changed while the application
    // was away. Passing false on a pause just withholds the SetActive(true): UpdateServicesButton
    // asks the reporter itself before it hides anything.
    if (Ref<AchievementReporter> reporter = Reporter())
        UpdateServicesButton(paused ? false : reporter->IsLoggedIn());
}

void MainMenuScreen::OnKey(int32_t code)
{
    // This code quits when the quit dialog is up and is otherwise swallowed, so it never reaches
    // the closing steps below.
    if (code == 13)
    {
        if (IsActive(quitDialog))
            ZelvoEngine::Application::Quit();
        return;
    }
    if (code != 27)
        return;
    Ref<AchievementReporter> reporter = Reporter();
    // The first match wins, so one press closes one thing. The main panel must stay last:
    // OpenSidePanel and ShowQuitDialog leave it active, so testing it earlier would bring up the
    // quit dialog while the side panel is open, when the press should close that panel. The info
    // panel and the quit dialog get a message and so do their own closing.
    if (IsActive(infoPanel))
        infoPanel->SendMessage(MenuText(kInfoCloseMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    else if (IsActive(sidePanel))
        CloseSidePanel();
    else if (IsActive(morePanel))
        ShowMainPanel();
    else if (IsActive(quitDialog))
        quitDialog->SendMessage(MenuText(kQuitCloseMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    else if (reporter && reporter->IsOverlayOpen())
        reporter->CloseOverlay();
    else if (IsActive(extraPanel))
        extraPanel->SetActive(false);
    else if (IsActive(mainPanel))
        ShowQuitDialog();
}

// Idle means that the main panel is up and nothing covers the chosen target. A ray from the camera
// towards the target has to meet the target's own collider first; a popup with a collider in front
// is hit instead and gives false. Without a camera or a target the answer is also false.
bool MainMenuScreen::IsMenuIdle()
{
    if (!IsActive(mainPanel))
        return false;
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    Ref<GameObject> target = GameObject::Find(MenuText(kIdleTarget));
    if (!camera || !target)
        return false;
    const Vector3 origin = camera->get_transform()->get_position();
    ZelvoEngine::RaycastHit hit;
    if (!ZelvoEngine::Physics::Raycast(origin, (target->get_transform()->get_position() - origin) * 1.1f, hit))
        return false;
    return hit.get_collider()->get_gameObject() == target;
}

// The receiver is called by method name, so the component passed in must offer a method of that
// name.
void MainMenuScreen::SetPlayReceiver(Ref<ZelvoEngine::Component> receiver)
{
    if (playWidget)
        playWidget->get_Binding()->Bind(std::move(receiver), MenuText(kPlayMethod));
}

// Serves as the sign-in listener and is also called directly from Start. Just the flag B object
// depends on the state passed in; the rest is read afresh, so a call with any state brings those
// buttons up to date.
void MainMenuScreen::RefreshButtons(int32_t state)
{
    SetShown(GameObject::Find(MenuText(kFlagBObject)), state != PlatformSignIn::kNotSignedIn && GameConfig::get_FlagB());
    if (Ref<AchievementReporter> reporter = Reporter())
        UpdateServicesButton(reporter->IsLoggedIn());
    if (recordingButton)
    {
        videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
        recordingButton->SetActive(recorder.IsSupported());
        // The slowest devices record fewer and smaller frames.
        if (recorder.IsSupported() && ZelvoEngine::iPhone::get_generation() == kSlowRecordingGeneration)
            recorder.SetCaptureSettings(kSlowRecordingFramesPerSecond, kSlowRecordingReducedSize);
    }
    if (flagAObject)
        flagAObject->SetActive(GameConfig::get_FlagA());
}

void MainMenuScreen::UpdateServicesButton(bool signedIn)
{
    // Without the cloud services the button was taken out of the stack: it leads nowhere.
    if (!servicesButton || !InstanceAndFlagQuery::IsSet())
        return;
    Ref<ZelvoEngine::Collider> collider = servicesButton->GetComponent<ZelvoEngine::Collider>();
    // Read before the collider is changed below, so that the end of the method can tell a real
    // change from a repeated refresh.
    const bool wasEnabled = collider && collider->get_enabled();
    // Signing in can switch the object on, but signing out does not switch it off here: its
    // renderers and collider are disabled instead, so a later call can bring it back through the
    // same reference.
    if (signedIn)
        servicesButton->SetActive(true);
    Ref<AchievementReporter> reporter = Reporter();
    const bool enabled = signedIn || (reporter && reporter->IsLoggedIn()) || AchievementsShowSignedOut(reporter);
    // The face and its label: the button shows as a whole or not at all.
    if (const auto renderers = servicesButton->GetComponentsInChildren<ZelvoEngine::Renderer>(true))
        for (const Ref<ZelvoEngine::Renderer>& renderer : *renderers)
            if (renderer)
                renderer->set_enabled(enabled);
    // Follows the renderers, so a button that cannot be seen cannot be pressed either.
    if (collider)
        collider->set_enabled(enabled);
    // The highlight plays when the button flips between usable and not usable. A refresh that
    // finds it enabled and leaves it enabled plays nothing, and neither does a button without a
    // collider.
    if (collider && wasEnabled != enabled && animateServicesButton)
        if (Ref<GameObject> highlight = GameObject::Find(MenuText(kServicesHighlight)))
            if (Ref<ZelvoEngine::Animation> animation = highlight->GetComponent<ZelvoEngine::Animation>())
                animation->Play();
}

// Writes the number on the text and its shadow before choosing visibility. A count of 3 shows the
// badge with 3, while 0 or less hides it.
void MainMenuScreen::SetBadgeCount(int32_t count)
{
    Ref<Transform> badge = FindUnder(mainPanel, kBadge);
    if (!badge)
        return;
    Ref<String> text = managed::Int32::ToString(count);
    for (const char* name : {kBadgeText, kBadgeShadow})
        if (Ref<Transform> label = badge->Find(MenuText(name)))
            if (Ref<ZelvoEngine::TextMesh> mesh = label->GetComponent<ZelvoEngine::TextMesh>())
                mesh->set_text(text);
    badge->get_gameObject()->SetActive(count > 0);
}

// The shared state takes in the message first, and the popup is made only if a reward is pending
// afterwards, so a message that brings none opens nothing.
void MainMenuScreen::OnRewardMessage(Ref<String> text)
{
    SharedRewardPopup::OnRewardMessage(text);
    if (SharedRewardPopup::HasPendingReward() && rewardPopupPrefab)
        ZelvoEngine::Object::Instantiate(rewardPopupPrefab.Get(), Vector3(0, 0, kRewardPopupDepth), ZelvoEngine::Quaternion::get_identity());
}

// One clip serves both directions. Closed, it plays forwards from 0; open, it plays at speed -1
// from its end. With a clip of 0.5 s, opening runs from 0 to 0.5 and closing from 0.5 back to 0.
void MainMenuScreen::ToggleAnimation()
{
    Ref<GameObject> first = GameObject::Find(MenuText(kToggleFirst));
    Ref<GameObject> second = GameObject::Find(MenuText(kToggleSecond));
    Ref<ZelvoEngine::Animation> a = first ? first->GetComponent<ZelvoEngine::Animation>() : nullptr;
    Ref<ZelvoEngine::Animation> b = second ? second->GetComponent<ZelvoEngine::Animation>() : nullptr;
    Ref<String> clip = MenuText(kToggleClip);
    // A press during the movement is ignored, so toggleOpen keeps matching what is drawn. Asking
    // one animation is enough because both are started together.
    if (!a || !b || a->get_isPlaying())
        return;
    for (const Ref<ZelvoEngine::Animation>& animation : {a, b})
        if (Ref<ZelvoEngine::AnimationState> state = animation->get_Item(clip))
        {
            state->set_speed(toggleOpen ? -1.0f : 1.0f);
            // Playing backwards needs the start at the clip's end: from time 0 there would be
            // nothing left to play.
            state->set_time(toggleOpen ? state->get_length() : 0.0f);
        }
    b->Play(clip);
    a->Play(clip);
    toggleOpen = !toggleOpen;
}

// Puts the toggle back to closed at once, without playing the closing movement. The flag is
// cleared along with the pose, since otherwise the next press would play the clip backwards on a
// toggle that is already closed.
void MainMenuScreen::ResetToggle()
{
    Ref<Transform> child = toggleRoot ? toggleRoot->get_transform()->Find(MenuText(kToggleChild)) : nullptr;
    if (!child)
        return;
    if (Ref<Transform> handle = child->Find(MenuText(kToggleGrandchild)))
        handle->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    toggleOpen = false;
    for (const Ref<GameObject>& owner : {toggleRoot, child->get_gameObject()})
        if (Ref<ZelvoEngine::Animation> animation = owner->GetComponent<ZelvoEngine::Animation>())
        {
            // Stopped before rewinding, so that a clip still running does not move the parts on
            // from the start pose.
            animation->Stop();
            animation->Rewind();
        }
}

void MainMenuScreen::OnPlayPressed()
{
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogSimpleEvent(MenuText(kPlayEvent));
    LevelContext::LoadFixedScene(true);
}

void MainMenuScreen::OnSpecialScenePressed()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->OpenSpecialScene();
}

void MainMenuScreen::ShowMainPanel()
{
    SetShown(mainPanel, true);
    SetShown(morePanel, false);
    ShowOverlay(true);
    // The sign-in state may have changed while the other panel was up, so the button is brought up
    // to date on return.
    if (Ref<AchievementReporter> reporter = Reporter())
        UpdateServicesButton(reporter->IsLoggedIn());
}

// Hides the side panel directly and not through CloseSidePanel, which would bring the overlay up
// over this panel. ShowMainPanel shows the overlay again on the way back.
void MainMenuScreen::ShowMorePanel()
{
    SetShown(sidePanel, false);
    SetShown(mainPanel, false);
    SetShown(morePanel, true);
}

// Unlike ShowMainPanel, this leaves the panel of more options and the services button as they are.
void MainMenuScreen::ShowMainPanelOnly()
{
    SetShown(mainPanel, true);
    ShowOverlay(true);
}

// The side panel and the overlay take turns: opening hides the overlay and CloseSidePanel restores
// it, so hiding the panel by another route leaves the overlay off.
void MainMenuScreen::OpenSidePanel()
{
    SetShown(sidePanel, true);
    ShowOverlay(false);
}

void MainMenuScreen::CloseSidePanel()
{
    SetShown(sidePanel, false);
    ShowOverlay(true);
}

// With flag A off neither panel opens. With it on both do, and the key handler closes the side
// panel on the first press and the extra panel on the next.
void MainMenuScreen::OpenExtraPanels()
{
    if (!GameConfig::get_FlagA())
        return;
    SetShown(extraPanel, true);
    OpenSidePanel();
}

void MainMenuScreen::ShowInfoPanel()
{
    // The analytics setting decides just the event; the panel opens either way.
    if (GameConfig::get_AnalyticsEnabled())
    {
        Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
        parameters->set_Item(MenuText(kInfoEventKey), GameConfig::get_StringA());
        AnalyticsReporter::LogEvent(MenuText(kInfoEvent), parameters);
    }
    SetShown(infoPanel, true);
}

void MainMenuScreen::ShowQuitDialog() { SetShown(quitDialog, true); }

// The number in a method's name is not the value it passes: OpenLinkKind0 passes 1 and
// OpenLinkKind3 passes 0. Go by the argument when changing where a button leads.
void MainMenuScreen::OpenLinkKind0() { GameConfig::OpenLink(1); }
void MainMenuScreen::OpenLinkKind1() { GameConfig::OpenLink(3); }
void MainMenuScreen::OpenLinkKind2() { GameConfig::OpenLink(4); }
void MainMenuScreen::OpenLinkKind3() { GameConfig::OpenLink(0); }
void MainMenuScreen::OpenLinkKind4() { GameConfig::OpenLink(5); }
void MainMenuScreen::OpenLinkKind5() { GameConfig::OpenLink(2); }

void MainMenuScreen::OpenFixedUrl() { WebLink::Open(MenuText(kFixedUrl)); }

void MainMenuScreen::SpawnResourcePrefab()
{
    // A missing resource, or one that is not a game object, gives null here and nothing is
    // spawned.
    if (Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(MenuText(kResourcePrefab))))
        ZelvoEngine::Object::Instantiate(prefab.Get());
}

void MainMenuScreen::ShowMessagePanelEmpty()
{
    if (Ref<AdsPopup> popup = messagePanel ? messagePanel->GetComponent<AdsPopup>() : nullptr)
        popup->Show(true, String::Empty());
}

void MainMenuScreen::ShowMessagePanelText()
{
    if (Ref<AdsPopup> popup = messagePanel ? messagePanel->GetComponent<AdsPopup>() : nullptr)
        popup->Show(true, MenuText(kMessagePanelText));
}

void MainMenuScreen::ShowAchievements()
{
    if (Ref<AchievementReporter> reporter = Reporter())
        reporter->ShowAchievements();
}

// Opens the leaderboards, whatever the general name suggests; without a reporter the press does
// nothing.
void MainMenuScreen::ShowPlatformUI()
{
    if (Ref<AchievementReporter> reporter = Reporter())
        reporter->ShowLeaderboards();
}

void MainMenuScreen::OnServicesPressed()
{
    Ref<AchievementReporter> reporter = Reporter();
    if (!reporter)
        return;
    // Uses the same signed-out test as UpdateServicesButton, so a button shown because the hub can
    // serve signed-out players opens the achievements and does not ask for a login.
    if (reporter->IsLoggedIn() || AchievementsShowSignedOut(reporter))
        reporter->ShowAchievements();
    else
        reporter->Login();
}

void MainMenuScreen::ToggleFullScreen()
{
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->ToggleFullScreen();
}

void MainMenuScreen::OnReplayPressed()
{
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogSimpleEvent(MenuText(kReplayEvent));
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // Given ahead of both branches, so the words are in place whichever recorder view opens.
    RecordingReplayWords::Give();
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without a level context, or with one that holds no recording, there is nothing to play back
    // and the recorder's own view opens instead.
    if (context && context->get_HasRecording())
        recorder.PlayLastRecording();
    else
        recorder.ShowOwnView();
}

void MainMenuScreen::OnReloadPressed()
{
    // Added before the reload starts, so that one which finishes at once is still heard.
    ReloadService::AddReloadedListener(ReloadService::Handler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::OnReloaded));
    ReloadService::SetFlagAndReload();
}

void MainMenuScreen::OnReloaded()
{
    // The listener serves one reload: it takes itself off here, so a later reload started
    // elsewhere does not rearrange this menu, and repeated presses do not pile up handlers once
    // their reloads are done.
    ReloadService::RemoveReloadedListener(ReloadService::Handler::FromMethod(Ref<MainMenuScreen>(this), &MainMenuScreen::OnReloaded));
    if (Ref<Transform> stack = FindUnder(mainPanel, kButtonStack))
        if (Ref<ChildStacker> stacker = stack->GetComponent<ChildStacker>())
            stacker->Arrange();
}

// With the kind deleted, the next ShowStoredMessage reads -1 and stays silent until a new kind is
// stored.
void MainMenuScreen::OnMessageDismissed()
{
    ProgressStore::DeleteKey(MenuText(RemoteMessageKeys::KindKey), ProgressStore::LocalStore);
}

// Leaves the stored kind in place, so a message of kind 2 or higher appears again at the next
// start. The link is opened before quitting, while the application can still ask for it.
void MainMenuScreen::OnMessageConfirmed()
{
    GameConfig::OpenLink(16);
    ZelvoEngine::Application::Quit();
}
}  // namespace Game
