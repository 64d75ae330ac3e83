#pragma once
// NativeEventRelay: turns messages from the shell, sent to its object by name, into static events:
// a flag (the message equals kFlagText exactly) and three texts. Each event starts with a handler
// that does nothing (installed on the class's first use), so raising one never meets a null and
// listeners may subscribe before the object exists.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class NativeEventRelay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NativeEventRelay, ZelvoEngine::MonoBehaviour)
public:
    using FlagHandler = managed::Delegate<void(bool)>;
    using TextHandler = managed::Delegate<void(managed::Ref<managed::String>)>;

    static constexpr const char* kFlagText = "true";

    static managed::Ref<FlagHandler> FlagReceived;
    static managed::Ref<TextHandler> FirstTextReceived;
    static managed::Ref<TextHandler> SecondTextReceived;
    static managed::Ref<TextHandler> ThirdTextReceived;
    // The built-in handlers that do nothing, made once.
    static managed::Ref<FlagHandler> EmptyFlagHandler();
    static managed::Ref<TextHandler> EmptyTextHandler(int32_t which);
    // Each event back to its built-in handler alone.
    static void ResetEvents();
    static void InstallEmptyHandlers();

    static void add_FlagReceived(managed::Ref<FlagHandler> handler);
    static void remove_FlagReceived(managed::Ref<FlagHandler> handler);
    static void add_FirstTextReceived(managed::Ref<TextHandler> handler);
    static void remove_FirstTextReceived(managed::Ref<TextHandler> handler);
    static void add_SecondTextReceived(managed::Ref<TextHandler> handler);
    static void remove_SecondTextReceived(managed::Ref<TextHandler> handler);
    static void add_ThirdTextReceived(managed::Ref<TextHandler> handler);
    static void remove_ThirdTextReceived(managed::Ref<TextHandler> handler);

    void OnFlagMessage(managed::Ref<managed::String> text);
    void OnFirstTextMessage(managed::Ref<managed::String> text);
    void OnSecondTextMessage(managed::Ref<managed::String> text);
    void OnSecondTextMessageAgain(managed::Ref<managed::String> text);
    void OnThirdTextMessage(managed::Ref<managed::String> text);
    void OnUnusedMessage(managed::Ref<managed::String>) {}
};
}  // namespace Game
