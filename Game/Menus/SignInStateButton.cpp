/*
 * Ties the look of the sign-in button to the service's SignInChanged event and runs two timers
 * around a sign-in the player asks for. A tap reaches SignIn through the widget's input event,
 * which starts the wait and calls the reporter's Login; the answer comes back through
 * OnSignInChanged. Update watches for an answer that stays away and takes the failure note down
 * again. ShowNote is the one place that switches the note and its timer, which keeps the two in
 * step.
 */
#include "Game/Menus/SignInStateButton.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/OnlineEventHub.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"

MANAGED_REGISTER(Game::SignInStateButton, Game::kGameImage, "", "SignInStateButton")
{
    MANAGED_FIELD(normalMaterial);
    MANAGED_FIELD(sprite);
    MANAGED_FIELD(signedOutMaterial);
    MANAGED_FIELD(failedNote);
    MANAGED_FIELD(waitLimit);
    MANAGED_FIELD(noteSeconds);
    MANAGED_NATIVE_FIELD(m_SignInWait);
    MANAGED_NATIVE_FIELD(m_NoteShown);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(OnSignInChanged);
    MANAGED_METHOD(SignIn);
    MANAGED_METHOD(OnWidgetEvent);
}

namespace Game
{
using managed::Ref;

namespace
{
// Start and OnDestroy both build their handler here, so what is removed names the same object and
// method as what was added.
Ref<OnlineEventHub::SignInHandler> SignInHandlerOf(SignInStateButton* button)
{
    return OnlineEventHub::SignInHandler::FromMethod(Ref<SignInStateButton>(button), &SignInStateButton::OnSignInChanged);
}

Ref<UiWidget::WidgetEventHandler> WidgetHandlerOf(SignInStateButton* button)
{
    return UiWidget::WidgetEventHandler::FromMethod(Ref<SignInStateButton>(button), &SignInStateButton::OnWidgetEvent);
}
}  // namespace

void SignInStateButton::Start()
{
    // Without a cloud service there is nothing to sign in to: the button is not shown.
    if (!OnlineServices::IsAvailable())
        get_gameObject()->SetActive(false);
    // The normal look has to be read before the SetState call at the end of Start, which may put
    // the signed-out material on the renderer.
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        normalMaterial = renderer->get_material();
    if (Ref<ZelvoEngine::SpriteRenderer> sprites = GetComponent<ZelvoEngine::SpriteRenderer>())
        sprite = sprites->get_sprite();
    OnlineEventHub::SignInChanged = OnlineEventHub::SignInHandler::Combine(OnlineEventHub::SignInChanged, SignInHandlerOf(this));
    // The widget's own press chain is held while signed out: its taps are heard here.
    if (Ref<UiWidget> widget = GetComponent<UiWidget>())
        widget->add_InputEvent(WidgetHandlerOf(this));
    // The event reports only later changes, so the present state is asked for once. Without a
    // reporter the button starts as signed out.
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    SetState(reporter && reporter->IsLoggedIn());
}

void SignInStateButton::OnDestroy()
{
    OnlineEventHub::SignInChanged = OnlineEventHub::SignInHandler::Remove(OnlineEventHub::SignInChanged, SignInHandlerOf(this));
    if (Ref<UiWidget> widget = GetComponent<UiWidget>())
        widget->remove_InputEvent(WidgetHandlerOf(this));
}

void SignInStateButton::OnWidgetEvent(InputEvent event)
{
    if (event.type == InputEvent::kClick)
        SignIn();
}

void SignInStateButton::Update()
{
    // Unscaled time, so both limits count real seconds whatever the game's time scale is.
    const float frameTime = ZelvoEngine::Time::get_unscaledDeltaTime();
    if (m_SignInWait.TimedOut(frameTime))
        ShowNote(true);
    if (m_NoteShown.TimedOut(frameTime))
        ShowNote(false);
}

// With the default limits, a tap that gets no answer shows the note after 10 seconds and hides it
// 4 seconds later.
void SignInStateButton::SignIn()
{
    ShowNote(false);
    m_SignInWait.limit = waitLimit;
    // The wait begins before Login: an answer given during that call must already find it running,
    // or a failure would go untold.
    m_SignInWait.Begin();
    if (Ref<AchievementReporter> reporter = AchievementReporter::get_Instance())
        reporter->Login();
    else
        OnSignInChanged(false);
}

// Only a sign-in asked for by the player is told of when it fails.
void SignInStateButton::OnSignInChanged(bool signedIn)
{
    SetState(signedIn);
    // The look follows every change, but without a running wait the change was not asked for here
    // and the note stays as it is.
    if (!m_SignInWait.waiting)
        return;
    m_SignInWait.End();
    if (!signedIn)
        ShowNote(true);
}

void SignInStateButton::ShowNote(bool shown)
{
    if (failedNote)
        failedNote->SetActive(shown);
    if (shown)
    {
        // The limit is copied on each showing, so a changed noteSeconds counts from the next note
        // on.
        m_NoteShown.limit = noteSeconds;
        m_NoteShown.Begin();
    }
    else
        m_NoteShown.End();
}

void SignInStateButton::SetState(bool signedIn)
{
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_material(signedIn ? normalMaterial : signedOutMaterial);
    if (Ref<ZelvoEngine::SpriteRenderer> sprites = GetComponent<ZelvoEngine::SpriteRenderer>())
        sprites->set_sprite(sprite);
    // The flag marks the signed-out state and is therefore the reverse of signedIn.
    if (Ref<UiWidget> widget = GetComponent<UiWidget>())
        widget->set_Flag(!signedIn);
}
}  // namespace Game
