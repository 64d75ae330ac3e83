/*
 * Sets up the boost-4 button from the level's solutions and the player's stock, and passes
 * interface codes on as UiEvent messages. Awake sets the button's flag, cover and count and
 * registers with the UiEventHub; Start plays the animations for a level without solutions.
 * OnDestroy undoes both registrations, which therefore last through any hiding of the panel.
 */
#include "Game/Menus/Boost4Panel.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/ButtonAnimator.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::Boost4Panel, Game::kGameImage, "", "Boost4Panel")
{
    MANAGED_FIELD(button);
    MANAGED_FIELD(highlight);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(HideAndSend);
    MANAGED_METHOD(CloseAndSend);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
Ref<Transform> ButtonChild(const Ref<GameObject>& button, const char* name)
{
    return button ? button->get_transform()->Find(String::FromUtf8(name)) : nullptr;
}

// Does nothing when the button, the child or its text mesh is missing.
void SetPanelText(const Ref<GameObject>& button, const char* name, const Ref<String>& text)
{
    Ref<Transform> child = ButtonChild(button, name);
    if (Ref<ZelvoEngine::TextMesh> mesh = child ? child->GetComponent<ZelvoEngine::TextMesh>() : nullptr)
        mesh->set_text(text);
}

}  // namespace

void Boost4Panel::OnButtonEvent(int32_t code)
{
    // Other codes are ignored here; only key 27 becomes event 29.
    if (code == kBackKey)
        TypedEventHub<UiEvent>::Send(UiEvent(kBackEvent));
}

void Boost4Panel::HideAndSend(int32_t code)
{
    // The panel is already inactive when the event goes out, so a receiver that activates it again
    // has the last word.
    get_gameObject()->SetActive(false);
    TypedEventHub<UiEvent>::Send(UiEvent(code));
}

void Boost4Panel::CloseAndSend(int32_t code) { HideAndSend(code); }

void Boost4Panel::Awake()
{
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
    {
        const bool available = director->get_HasSolutions();
        // The widget's flag is the inverse of availability: a level with solutions sets it to
        // false.
        if (Ref<UiWidget> widget = button ? button->GetComponent<UiWidget>() : nullptr)
            widget->set_Flag(!available);
        if (Ref<Transform> cover = ButtonChild(button, kCoverName))
        {
            // The cover's active state alone decides whether it is seen, so its renderer is
            // switched on in case it was saved disabled.
            cover->get_gameObject()->SetActive(!available);
            if (Ref<ZelvoEngine::Renderer> renderer = cover->GetComponent<ZelvoEngine::Renderer>())
                renderer->set_enabled(true);
        }
        const int32_t stock = ProgressStore::GetConsumable1();
        // The count is written only for a positive stock in a level with solutions. A stock of 3
        // puts "3" in the count and its shadow; otherwise both keep the text they have.
        if (stock > 0 && available)
        {
            const Ref<String> shown = managed::Int32::ToString(stock);
            SetPanelText(button, kCountName, shown);
            SetPanelText(button, kCountShadowName, shown);
        }
    }
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(Ref<managed::Object>(this));
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<Boost4Panel>(this), &Boost4Panel::OnButtonEvent));
}

// Only a level known to have no solutions gets past the check: the button's animator is told it is
// off and the highlight plays its clip. Without a director nothing is animated.
void Boost4Panel::Start()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->get_HasSolutions())
        return;
    if (Ref<ButtonAnimator> animator = button ? button->GetComponent<ButtonAnimator>() : nullptr)
        animator->NotifyOff();
    if (Ref<ButtonAnimator> animator = highlight ? highlight->GetComponent<ButtonAnimator>() : nullptr)
        animator->PlayClip();
}

void Boost4Panel::OnDestroy()
{
    // The handler is built anew from the same object and method as in Awake; change one and the
    // other must follow.
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<Boost4Panel>(this), &Boost4Panel::OnButtonEvent));
    // The hub may already be gone during teardown, so it is asked for only while it exists.
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
}
}  // namespace Game
