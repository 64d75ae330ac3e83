/*
 * Keeps listeners in static delegate slots and sends keys and values through them, gated by a
 * stack of receivers that lives on the hub instance. With an empty stack a slot is invoked whole;
 * otherwise a single handler at most is picked by its target. Since the slots are static,
 * listeners do not go away with a hub and stay until they are removed. Pointer filters form a
 * separate slot that the receiver stack does not affect.
 */
#include "Game/Utility/UiEventHub.h"

#include "ScriptApi/IMGUI/Input.h"

namespace
{
using Game::UiEventHub;
using DispatchKey = void (*)(managed::Ref<UiEventHub::KeyHandler>, int32_t);
using DispatchValue = void (*)(managed::Ref<UiEventHub::ValueHandler>, float);
}  // namespace

MANAGED_REGISTER(Game::UiEventHub, Game::kGameImage, "", "UiEventHub")
{
    MANAGED_STATIC_FIELD(receiverCount);
    MANAGED_STATIC_FIELD(inputListeners);
    MANAGED_STATIC_FIELD(buttonListeners);
    MANAGED_STATIC_FIELD(secondaryListeners);
    MANAGED_STATIC_FIELD(menuListeners);
    MANAGED_STATIC_FIELD(inputFilters);
    MANAGED_FIELD(receivers).Private();
    MANAGED_METHOD(AddInputListener);
    MANAGED_METHOD(RemoveInputListener);
    MANAGED_METHOD(AddButtonListener);
    MANAGED_METHOD(AddInputFilter);
    MANAGED_METHOD(RemoveInputFilter);
    MANAGED_METHOD(AcceptsPointer);
    MANAGED_METHOD(RemoveButtonListener);
    MANAGED_METHOD(AddSecondaryListener);
    MANAGED_METHOD(RemoveSecondaryListener);
    MANAGED_METHOD(AddMenuListener);
    MANAGED_METHOD(RemoveMenuListener);
    MANAGED_METHOD(RegisterReceiver);
    MANAGED_METHOD(UnregisterReceiver);
    MANAGED_METHOD(IsTopReceiver);
    MANAGED_METHOD_OVERLOAD(Dispatch, DispatchKey);
    MANAGED_METHOD_OVERLOAD(Dispatch, DispatchValue);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
}

namespace Game
{
// One count is shared by all hubs while each hub has its own list, so DispatchTo asks the list and
// not this number.
int32_t UiEventHub::receiverCount = 0;
managed::Ref<UiEventHub::KeyHandler> UiEventHub::inputListeners;
managed::Ref<UiEventHub::KeyHandler> UiEventHub::buttonListeners;
managed::Ref<UiEventHub::PointerFilter> UiEventHub::inputFilters;
managed::Ref<UiEventHub::KeyHandler> UiEventHub::secondaryListeners;
managed::Ref<UiEventHub::ValueHandler> UiEventHub::menuListeners;

void UiEventHub::Construct()
{
    MonoBehaviour::Construct();
    // Registration and dispatch use the list without a null test, so it is made at construction.
    receivers = managed::New<managed::List<managed::Ref<managed::Object>>>();
}

// Combine and Remove hand back the delegate to keep, so here and in the functions below the result
// must be assigned to the slot again.
void UiEventHub::AddInputListener(managed::Ref<KeyHandler> handler) { inputListeners = KeyHandler::Combine(inputListeners, handler); }
void UiEventHub::RemoveInputListener(managed::Ref<KeyHandler> handler) { inputListeners = KeyHandler::Remove(inputListeners, handler); }
void UiEventHub::AddButtonListener(managed::Ref<KeyHandler> handler) { buttonListeners = KeyHandler::Combine(buttonListeners, handler); }
void UiEventHub::RemoveButtonListener(managed::Ref<KeyHandler> handler) { buttonListeners = KeyHandler::Remove(buttonListeners, handler); }
void UiEventHub::AddSecondaryListener(managed::Ref<KeyHandler> handler)
{
    secondaryListeners = KeyHandler::Combine(secondaryListeners, handler);
}
void UiEventHub::RemoveSecondaryListener(managed::Ref<KeyHandler> handler)
{
    secondaryListeners = KeyHandler::Remove(secondaryListeners, handler);
}
void UiEventHub::AddInputFilter(managed::Ref<PointerFilter> filter) { inputFilters = PointerFilter::Combine(inputFilters, filter); }
void UiEventHub::RemoveInputFilter(managed::Ref<PointerFilter> filter) { inputFilters = PointerFilter::Remove(inputFilters, filter); }

bool UiEventHub::AcceptsPointer(ZelvoEngine::Vector2 position)
{
    if (inputFilters.IsNull())
        return true;
    // The filters are called one by one because invoking the combined delegate would give back a
    // single result. If three filters would answer true, false, true, the second ends the loop and
    // the third is not asked.
    managed::Ref<managed::Array<managed::Ref<PointerFilter>>> filters = inputFilters->GetInvocationList();
    for (int32_t i = 0; i < filters->GetLength(); ++i)
        if (!(*filters)[i]->Invoke(position))
            return false;
    return true;
}

void UiEventHub::AddMenuListener(managed::Ref<ValueHandler> handler) { menuListeners = ValueHandler::Combine(menuListeners, handler); }
void UiEventHub::RemoveMenuListener(managed::Ref<ValueHandler> handler) { menuListeners = ValueHandler::Remove(menuListeners, handler); }

void UiEventHub::CaptureKeys(managed::Ref<managed::Object> receiver, managed::Ref<KeyHandler> handler, bool capture, bool& held)
{
    if (capture == held)
        return;
    // Recorded before the calls below, so a nested call with the same state returns at once.
    held = capture;
    if (capture)
    {
        // The handler's target has to be this same receiver, or DispatchTo will not match the two
        // and the dialog gets no keys. Without a hub only the handler is added.
        if (managed::Ref<UiEventHub> hub = get_Instance())
            hub->RegisterReceiver(std::move(receiver));
        AddButtonListener(std::move(handler));
        return;
    }
    // Taken while no hub was there, the keys were never held from a screen below.
    if (get_IsInstantiated() && instance->receivers->Contains(receiver))
        instance->UnregisterReceiver(std::move(receiver));
    // Capture adds the handler with or without a hub, so it is removed in both cases.
    RemoveButtonListener(std::move(handler));
}

void UiEventHub::RegisterReceiver(managed::Ref<managed::Object> receiver)
{
    ++receiverCount;
    receivers->Add(std::move(receiver));
}

// Removal is by object and not from the top, so dialogs may close in a different order: with A
// then B registered, removing A leaves B on top.
void UiEventHub::UnregisterReceiver(managed::Ref<managed::Object> receiver)
{
    --receiverCount;
    receivers->Remove(std::move(receiver));
}

bool UiEventHub::IsTopReceiver(managed::Ref<managed::Object> receiver)
{
    // The end of the list is the top: with A and B registered, index 1 is B. Objects are compared
    // by identity.
    return receivers->get_Item(receivers->get_Count() - 1).Get() == receiver.Get();
}

void UiEventHub::Dispatch(managed::Ref<KeyHandler> slot, int32_t key) { DispatchTo(slot, key); }
void UiEventHub::Dispatch(managed::Ref<ValueHandler> slot, float value) { DispatchTo(slot, value); }

template <class Handler, class Argument>
void UiEventHub::DispatchTo(const managed::Ref<Handler>& slot, Argument argument)
{
    if (slot.IsNull())
        return;
    // A scene without the hub's component has no receivers.
    managed::Ref<UiEventHub> hub = get_Instance();
    // The count is tested before the loop below because IsTopReceiver needs at least one receiver.
    if (!hub || hub->receivers->get_Count() == 0)
    {
        slot->Invoke(argument);
        return;
    }
    managed::Ref<managed::Array<managed::Ref<Handler>>> handlers = slot->GetInvocationList();
    // With handlers of A, B and B again in the slot and B on top, only B's first one runs. If no
    // handler belongs to the top receiver, the key or value goes to nobody.
    for (const managed::Ref<Handler>& handler : *handlers)
        if (hub->IsTopReceiver(handler->get_Target()))
        {
            handler->Invoke(argument);
            // The handler may have closed its dialog and so changed the top. Going on would let
            // the screen below receive the same key as well.
            return;
        }
}

void UiEventHub::Awake() { SetPersistentInstance(); }

void UiEventHub::Update()
{
    // Every menu scene brings a hub of its own and each survives the loads: only the newest, the
    // instance, dispatches, so that a key reaches each listener once.
    if (instance.Get() != this)
        return;
    // Both bounds are included, so 322 codes are polled in a frame.
    for (int32_t key = kFirstKeyCode; key <= kLastKeyCode; ++key)
    {
        if (!ZelvoEngine::Input::GetKeyDown(key))
            continue;
        // Each call looks at the stack afresh, so a listener here that opens or closes a dialog
        // changes who gets this same key from the next two slots.
        Dispatch(inputListeners, key);
        Dispatch(buttonListeners, key);
        Dispatch(secondaryListeners, key);
    }
}
}  // namespace Game
