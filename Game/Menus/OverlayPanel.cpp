/*
 * Keeps one panel holder alive across scenes and ties the panel's life to it. Awake claims the
 * static instance, Initialize makes the panel now or leaves a ready listener, and from then on
 * panel states arrive in OnPanelStateChanged, which hands input over to the panel and back.
 * OnDestroy undoes the registrations and frees the instance.
 */
#include "Game/Menus/OverlayPanel.h"

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/InputRouter.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::OverlayPanel, Game::kGameImage, "", "OverlayPanel")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_STATIC_FIELD(availabilityChanged);
    MANAGED_FIELD(panel);
    MANAGED_FIELD(isDuplicate);
    MANAGED_FIELD(isWaiting);
    MANAGED_METHOD(GetInstance);
    MANAGED_METHOD(AddAvailabilityListener);
    MANAGED_METHOD(RemoveAvailabilityListener);
    MANAGED_METHOD(SetShown);
    MANAGED_METHOD(IsShown);
    MANAGED_METHOD(IsAvailable);
    MANAGED_METHOD(get_IsWaiting);
    MANAGED_METHOD(Initialize);
    MANAGED_METHOD(CreatePanel);
    MANAGED_METHOD(OnPanelStateChanged);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;

Ref<OverlayPanel> OverlayPanel::instance;
Ref<OverlayPanel::AvailabilityHandler> OverlayPanel::availabilityChanged;

void OverlayPanel::AddAvailabilityListener(Ref<AvailabilityHandler> handler)
{
    availabilityChanged = AvailabilityHandler::Combine(availabilityChanged, handler);
}

void OverlayPanel::RemoveAvailabilityListener(Ref<AvailabilityHandler> handler)
{
    availabilityChanged = AvailabilityHandler::Remove(availabilityChanged, handler);
}

void OverlayPanel::SetShown(bool shown)
{
    // A request made before the panel exists is dropped, not remembered; CreatePanel starts the
    // panel hidden whatever was asked earlier.
    if (panel)
        panel->SetShown(shown);
}

bool OverlayPanel::IsShown() { return panel && panel->get_Shown(); }

bool OverlayPanel::IsAvailable()
{
    if (!panel)
        return false;
    // A panel that has not been given content yet counts as available.
    return !panel->HasContentSource() || panel->HasContent();
}

void OverlayPanel::Initialize()
{
    if (InstanceAndFlagQuery::IsSet())
        CreatePanel(true);
    else
        AdsState::AddReadyListener(AdsState::ReadyHandler::FromMethod(Ref<OverlayPanel>(this), &OverlayPanel::CreatePanel));
}

void OverlayPanel::CreatePanel(bool ready)
{
    // A false ready signal leaves the listener in place, so a later true one can still make the
    // panel. The panel test keeps a repeated signal from adding a second component.
    if (!ready || panel)
        return;
    panel = get_gameObject()->AddComponent<PromoOverlayView>();
    panel->set_AdsService(AdsState::get_Service());
    panel->AddStateListener(PromoOverlayView::StateHandler::FromMethod(Ref<OverlayPanel>(this), &OverlayPanel::OnPanelStateChanged));
    panel->SetShown(false);
    panel->set_Mode(0);
    // The delegate is null while nobody listens. isWaiting is cleared only after this call, so a
    // listener that reads it here still sees true.
    if (availabilityChanged)
        availabilityChanged->Invoke(IsAvailable());
    isWaiting = false;
}

void OverlayPanel::OnPanelStateChanged(int32_t state)
{
    Ref<InputRouter> router = InputRouter::get_IsInstantiated() ? InputRouter::get_Instance() : nullptr;
    if (!router)
        return;
    // The receiver is taken off the router while the panel is shown and put on it when the panel
    // closes; other states change nothing.
    if (state == kPanelShownState)
        router->UnregisterReceiver(Ref<OverlayPanel>(this));
    else if (state == kPanelClosedState)
        router->RegisterReceiver(Ref<OverlayPanel>(this));
}

void OverlayPanel::Awake()
{
    // The first holder wins. The flag is set before the destruction is requested, so that
    // OnDestroy can tell the duplicate apart.
    if (instance && instance.Get() != this)
    {
        isDuplicate = true;
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    instance = Ref<OverlayPanel>(this);
    isWaiting = true;
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

void OverlayPanel::OnLevelWasLoaded(int32_t)
{
    SetShown(managed::StringEquals(ZelvoEngine::Application::get_loadedLevelName(), managed::String::FromUtf8(kMenuScene)));
}

void OverlayPanel::OnDestroy()
{
    AdsState::RemoveReadyListener(AdsState::ReadyHandler::FromMethod(Ref<OverlayPanel>(this), &OverlayPanel::CreatePanel));
    if (!isDuplicate && panel)
    {
        panel->RemoveStateListener(PromoOverlayView::StateHandler::FromMethod(Ref<OverlayPanel>(this), &OverlayPanel::OnPanelStateChanged));
        ZelvoEngine::Object::Destroy(panel.Get());
        panel = nullptr;
    }
    // A duplicate being destroyed must not clear the reference to the surviving holder, hence the
    // comparison.
    if (instance.Get() == this)
        instance = nullptr;
}
}  // namespace Game
