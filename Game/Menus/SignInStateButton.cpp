#include "Game/Menus/SignInStateButton.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/OnlineEventHub.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"

MANAGED_REGISTER(Game::SignInStateButton, Game::kGameImage, "", "SignInStateButton")
{
    MANAGED_FIELD(normalMaterial);
    MANAGED_FIELD(sprite);
    MANAGED_FIELD(signedOutMaterial);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(OnSignInChanged);
}

namespace Game
{
using managed::Ref;

namespace
{
Ref<OnlineEventHub::SignInHandler> SignInHandlerOf(SignInStateButton* button)
{
    return OnlineEventHub::SignInHandler::FromMethod(Ref<SignInStateButton>(button), &SignInStateButton::OnSignInChanged);
}
}  // namespace

void SignInStateButton::Start()
{
    // Without a cloud service there is nothing to sign in to: the button is not shown.
    if (!OnlineServices::IsAvailable())
        get_gameObject()->SetActive(false);
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        normalMaterial = renderer->get_material();
    if (Ref<ZelvoEngine::SpriteRenderer> sprites = GetComponent<ZelvoEngine::SpriteRenderer>())
        sprite = sprites->get_sprite();
    OnlineEventHub::SignInChanged = OnlineEventHub::SignInHandler::Combine(OnlineEventHub::SignInChanged, SignInHandlerOf(this));
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    SetState(reporter && reporter->IsLoggedIn());
}

void SignInStateButton::OnDestroy()
{
    OnlineEventHub::SignInChanged = OnlineEventHub::SignInHandler::Remove(OnlineEventHub::SignInChanged, SignInHandlerOf(this));
}

void SignInStateButton::SetState(bool signedIn)
{
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_material(signedIn ? normalMaterial : signedOutMaterial);
    if (Ref<ZelvoEngine::SpriteRenderer> sprites = GetComponent<ZelvoEngine::SpriteRenderer>())
        sprites->set_sprite(sprite);
    if (Ref<UiWidget> widget = GetComponent<UiWidget>())
        widget->set_Flag(!signedIn);
}
}  // namespace Game
