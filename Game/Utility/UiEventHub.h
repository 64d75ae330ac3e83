#pragma once
// UiEventHub: the game's static distribution of key codes (three key slots) and of one stream of
// float values, and the stack of modal receivers. While a receiver is registered, a dispatch reaches
// only the first handler of the slot whose target is the most recently registered receiver: an open
// dialog captures the keys, and the one below gets them back when it closes. The persistent
// component holds the receiver stack and, once per frame, dispatches every key that went down to the
// input slot, the button slot and the second key slot, in that order, in the engine's key codes;
// of several hub components (one a scene) only the instance dispatches.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class UiEventHub : public SingletonBehaviour<UiEventHub>
{
    MANAGED_CLASS(UiEventHub, SingletonBehaviour<UiEventHub>)
public:
    using KeyHandler = managed::Delegate<void(int32_t)>;
    using ValueHandler = managed::Delegate<void(float)>;
    // A screen position (pixels) that a press may start at.
    using PointerFilter = managed::Delegate<bool(ZelvoEngine::Vector2)>;

    // Keyboard keys: the key codes below the mouse buttons'.
    static constexpr int32_t kFirstKeyCode = 1;
    static constexpr int32_t kLastKeyCode = 322;

    static int32_t receiverCount;
    static managed::Ref<KeyHandler> inputListeners;
    static managed::Ref<KeyHandler> buttonListeners;
    static managed::Ref<KeyHandler> secondaryListeners;
    static managed::Ref<ValueHandler> menuListeners;
    static managed::Ref<PointerFilter> inputFilters;

    managed::Ref<managed::List<managed::Ref<managed::Object>>> receivers;

    void Construct();

    static void AddInputListener(managed::Ref<KeyHandler> handler);
    static void RemoveInputListener(managed::Ref<KeyHandler> handler);
    static void AddButtonListener(managed::Ref<KeyHandler> handler);
    static void RemoveButtonListener(managed::Ref<KeyHandler> handler);
    static void AddSecondaryListener(managed::Ref<KeyHandler> handler);
    static void RemoveSecondaryListener(managed::Ref<KeyHandler> handler);
    static void AddMenuListener(managed::Ref<ValueHandler> handler);
    static void RemoveMenuListener(managed::Ref<ValueHandler> handler);
    static void AddInputFilter(managed::Ref<PointerFilter> filter);
    static void RemoveInputFilter(managed::Ref<PointerFilter> filter);
    // Every filter takes the position (true without filters): the input router starts no press elsewhere.
    static bool AcceptsPointer(ZelvoEngine::Vector2 position);

    // A dialog that opens over a screen takes the keys with its handler on the button slot (the back
    // key first of all) and, released, gives them back to the screen below. `held` is the dialog's
    // own record of it: a second capture or release does nothing.
    static void CaptureKeys(managed::Ref<managed::Object> receiver, managed::Ref<KeyHandler> handler, bool capture, bool& held);

    void RegisterReceiver(managed::Ref<managed::Object> receiver);
    void UnregisterReceiver(managed::Ref<managed::Object> receiver);
    // ArgumentOutOfRangeException with no receiver registered.
    bool IsTopReceiver(managed::Ref<managed::Object> receiver);

    static void Dispatch(managed::Ref<KeyHandler> slot, int32_t key);
    static void Dispatch(managed::Ref<ValueHandler> slot, float value);

    void Awake();
    void Update();

private:
    template <class Handler, class Argument>
    static void DispatchTo(const managed::Ref<Handler>& slot, Argument argument);
};
}  // namespace Game
