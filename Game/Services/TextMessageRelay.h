#pragma once
// TextMessageRelay: turns a text message sent to its object by name into the static TextReceived
// event, so script code can listen without holding the object (also before it exists).
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
using TextMessageHandler = managed::Delegate<void(managed::Ref<managed::String>)>;

class TextMessageRelay : public SingletonBehaviour<TextMessageRelay>
{
    MANAGED_CLASS(TextMessageRelay, SingletonBehaviour<TextMessageRelay>)
public:
    static managed::Ref<TextMessageHandler> TextReceived;
    static void add_TextReceived(managed::Ref<TextMessageHandler> handler);
    static void remove_TextReceived(managed::Ref<TextMessageHandler> handler);

    void OnTextMessage(managed::Ref<managed::String> text);
    void Awake();
};
}  // namespace Game
