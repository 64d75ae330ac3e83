/*
 * Keeps one static chain of handlers and passes each incoming text to it. The chain does not
 * belong to the instance, so a handler stays subscribed until it is removed with an equal
 * delegate.
 */
#include "Game/Services/TextMessageRelay.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TextMessageRelay, Game::kGameImage, "", "TextMessageRelay")
{
    MANAGED_STATIC_FIELD(TextReceived);
    MANAGED_METHOD(add_TextReceived);
    MANAGED_METHOD(remove_TextReceived);
    MANAGED_METHOD(OnTextMessage);
    MANAGED_METHOD(Awake);
}

namespace Game
{
managed::Ref<TextMessageHandler> TextMessageRelay::TextReceived;

void TextMessageRelay::add_TextReceived(managed::Ref<TextMessageHandler> handler)
{
    TextReceived = TextMessageHandler::Combine(TextReceived, handler);
}

void TextMessageRelay::remove_TextReceived(managed::Ref<TextMessageHandler> handler)
{
    TextReceived = TextMessageHandler::Remove(TextReceived, handler);
}

void TextMessageRelay::OnTextMessage(managed::Ref<managed::String> text)
{
    // The chain is null while nobody listens. A handler that adds or removes listeners replaces
    // the field, not this local reference.
    if (managed::Ref<TextMessageHandler> handlers = TextReceived)
        handlers->Invoke(std::move(text));
}

void TextMessageRelay::Awake() { SetPersistentInstance(); }
}  // namespace Game
