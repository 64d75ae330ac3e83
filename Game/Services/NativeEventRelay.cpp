/*
 * Passes incoming text messages on to four static events, one carrying a flag and three carrying
 * the text. Adding, removing and receiving all go through InstallEmptyHandlers first, so each
 * event holds at least its empty handler from the first use on. The events belong to the class, so
 * a subscription lasts until it is removed or ResetEvents runs.
 */
#include "Game/Services/NativeEventRelay.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NativeEventRelay, Game::kGameImage, "", "NativeEventRelay")
{
    MANAGED_STATIC_FIELD(FlagReceived);
    MANAGED_STATIC_FIELD(FirstTextReceived);
    MANAGED_STATIC_FIELD(SecondTextReceived);
    MANAGED_STATIC_FIELD(ThirdTextReceived);
    MANAGED_METHOD(add_FlagReceived);
    MANAGED_METHOD(remove_FlagReceived);
    MANAGED_METHOD(add_FirstTextReceived);
    MANAGED_METHOD(remove_FirstTextReceived);
    MANAGED_METHOD(add_SecondTextReceived);
    MANAGED_METHOD(remove_SecondTextReceived);
    MANAGED_METHOD(add_ThirdTextReceived);
    MANAGED_METHOD(remove_ThirdTextReceived);
    MANAGED_METHOD(OnFlagMessage);
    MANAGED_METHOD(OnFirstTextMessage);
    MANAGED_METHOD(OnSecondTextMessage);
    MANAGED_METHOD(OnSecondTextMessageAgain);
    MANAGED_METHOD(OnThirdTextMessage);
    MANAGED_METHOD(OnUnusedMessage);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Only the address is used, as the target the empty handlers are made with; the number is never
// read.
const int kEmptyRelayTarget = 0;
}  // namespace

Ref<NativeEventRelay::FlagHandler> NativeEventRelay::EmptyFlagHandler()
{
    // Made on the first call and kept, so each reset installs the same delegate again.
    static Ref<FlagHandler> empty = FlagHandler::FromCallable(&kEmptyRelayTarget, [](bool) {});
    return empty;
}

Ref<NativeEventRelay::TextHandler> NativeEventRelay::EmptyTextHandler(int32_t which)
{
    // One delegate for each text event, chosen by 0, 1 or 2. The index is not checked, so other
    // values must not be passed.
    static Ref<TextHandler> empties[3] = {TextHandler::FromCallable(&kEmptyRelayTarget, [](Ref<String>) {}),
                                          TextHandler::FromCallable(&kEmptyRelayTarget, [](Ref<String>) {}),
                                          TextHandler::FromCallable(&kEmptyRelayTarget, [](Ref<String>) {})};
    return empties[which];
}

Ref<NativeEventRelay::FlagHandler> NativeEventRelay::FlagReceived;
Ref<NativeEventRelay::TextHandler> NativeEventRelay::FirstTextReceived;
Ref<NativeEventRelay::TextHandler> NativeEventRelay::SecondTextReceived;
Ref<NativeEventRelay::TextHandler> NativeEventRelay::ThirdTextReceived;

// The class's first use installs the empty handlers (managed objects cannot be made before the
// runtime starts).
void NativeEventRelay::InstallEmptyHandlers()
{
    // Without this flag each later add or message would reset the events and drop the handlers
    // added before it.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ResetEvents();
}

// Drops all subscribers at once and leaves only the empty handlers. Later adds build on these,
// since InstallEmptyHandlers does not run its reset twice.
void NativeEventRelay::ResetEvents()
{
    FlagReceived = EmptyFlagHandler();
    FirstTextReceived = EmptyTextHandler(0);
    SecondTextReceived = EmptyTextHandler(1);
    ThirdTextReceived = EmptyTextHandler(2);
}

// The empty handlers go in first; installed after the Combine, they would overwrite the handler
// just added. The other add methods depend on the same order.
void NativeEventRelay::add_FlagReceived(Ref<FlagHandler> handler) { InstallEmptyHandlers(); FlagReceived = FlagHandler::Combine(FlagReceived, handler); }
// Removing the last subscriber leaves the empty handler in place, as that one was never handed out
// by an add.
void NativeEventRelay::remove_FlagReceived(Ref<FlagHandler> handler) { InstallEmptyHandlers(); FlagReceived = FlagHandler::Remove(FlagReceived, handler); }
void NativeEventRelay::add_FirstTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); FirstTextReceived = TextHandler::Combine(FirstTextReceived, handler); }
void NativeEventRelay::remove_FirstTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); FirstTextReceived = TextHandler::Remove(FirstTextReceived, handler); }
void NativeEventRelay::add_SecondTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); SecondTextReceived = TextHandler::Combine(SecondTextReceived, handler); }
void NativeEventRelay::remove_SecondTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); SecondTextReceived = TextHandler::Remove(SecondTextReceived, handler); }
void NativeEventRelay::add_ThirdTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); ThirdTextReceived = TextHandler::Combine(ThirdTextReceived, handler); }
void NativeEventRelay::remove_ThirdTextReceived(Ref<TextHandler> handler) { InstallEmptyHandlers(); ThirdTextReceived = TextHandler::Remove(ThirdTextReceived, handler); }

void NativeEventRelay::OnFlagMessage(Ref<String> text)
{
    // Ordinal: "True" or "TRUE" is not the flag.
    InstallEmptyHandlers();
    // A null text counts as false, and subscribers are called for false as well as for true.
    const bool flag = text && text->ToUtf8() == kFlagText;
    // The local reference keeps this delegate alive during the call, even when a handler adds or
    // removes one and so replaces the static field.
    if (Ref<FlagHandler> handlers = FlagReceived)
        handlers->Invoke(flag);
}

void NativeEventRelay::OnFirstTextMessage(Ref<String> text)
{
    // Needed here too, since a message can arrive before anything has subscribed. The text is
    // passed on unchecked, so handlers have to expect null.
    InstallEmptyHandlers();
    if (Ref<TextHandler> handlers = FirstTextReceived)
        handlers->Invoke(std::move(text));
}

void NativeEventRelay::OnSecondTextMessage(Ref<String> text)
{
    InstallEmptyHandlers();
    if (Ref<TextHandler> handlers = SecondTextReceived)
        handlers->Invoke(std::move(text));
}

// A second message name for the same event; subscribers cannot tell which of the two arrived.
void NativeEventRelay::OnSecondTextMessageAgain(Ref<String> text) { OnSecondTextMessage(std::move(text)); }

void NativeEventRelay::OnThirdTextMessage(Ref<String> text)
{
    InstallEmptyHandlers();
    // Same pattern as the other text events: hold the delegate locally, then hand the text over.
    if (Ref<TextHandler> handlers = ThirdTextReceived)
        handlers->Invoke(std::move(text));
}
}  // namespace Game
