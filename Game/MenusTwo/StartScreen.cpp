#include "Game/MenusTwo/StartScreen.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/MessagePopup.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/PopupFactory.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::StartScreen, Game::kGameImage, "", "StartScreen")
{
    MANAGED_FIELD(playButton);
    MANAGED_FIELD(messageButton);
    MANAGED_FIELD(levelIndex);
    MANAGED_FIELD(popupName);
    MANAGED_FIELD(messageText);
    MANAGED_FIELD(m_IconsPending).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnPlay);
    MANAGED_METHOD(OnMessage);
    MANAGED_METHOD(RefreshCounter);
    MANAGED_METHOD(LateUpdate);
}

namespace Game
{
using managed::Ref;

void StartScreen::Start()
{
    using Action = AnimatedPressButton::PressedAction;
    if (playButton)
        playButton->Pressed = Action::Combine(playButton->Pressed, Action::FromMethod(Ref<StartScreen>(this), &StartScreen::OnPlay));
    if (messageButton)
        messageButton->Pressed =
            Action::Combine(messageButton->Pressed, Action::FromMethod(Ref<StartScreen>(this), &StartScreen::OnMessage));
    StartCoroutine(RefreshCounter());
}

// The progress store opens in its own Start, which may come after the counter's.
managed::IEnumerator StartScreen::RefreshCounter()
{
    co_yield Ref<managed::Object>();
    if (CurrencyCounter::Instance)
        CurrencyCounter::Instance->Refresh(true);
}

void StartScreen::OnPlay() { ZelvoEngine::Application::LoadLevel(levelIndex); }

void StartScreen::OnMessage()
{
    const bool shown = static_cast<bool>(ZelvoEngine::GameObject::Find(popupName));
    Ref<ZelvoEngine::GameObject> popup = PopupFactory::ShowMessagePopup(1, popupName, messageText, nullptr, nullptr);
    if (!popup || shown)
        return;
    Ref<MessagePopup> messages = popup->GetComponent<MessagePopup>();
    if (Ref<ZelvoEngine::Transform> close = popup->get_transform()->Find(managed::String::FromUtf8(kCloseButtonName)))
        if (Ref<AnimatedPressButton> button = close->GetComponent<AnimatedPressButton>())
            button->Pressed = AnimatedPressButton::PressedAction::Combine(
                button->Pressed, AnimatedPressButton::PressedAction::FromMethod(messages, &MessagePopup::Close));
    m_IconsPending = messages;
}

// The pop-up shows its words from its first frame and takes the text it was given in its first
// Update; its icons replace their names in each of these frames after every Update, before the
// frame is drawn, so that no frame shows a name.
void StartScreen::LateUpdate()
{
    if (!m_IconsPending)
        return;
    Ref<MessagePopup> messages = m_IconsPending;
    if (!messages->textDirty)
        m_IconsPending = nullptr;
    if (messages->messageObject)
        if (Ref<ZelvoEngine::TextMesh> mesh = messages->messageObject->GetComponent<ZelvoEngine::TextMesh>())
            InlineIconText::ApplyTo(mesh);
}
}  // namespace Game
