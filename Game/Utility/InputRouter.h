#pragma once
// InputRouter: turns the touches (on the device) or the mouse (in the editor) into per-pointer states
// that gameplay code polls, and into events sent to the touchable object under each pointer, picked
// with a physics ray from the interface camera. While a modal receiver is registered the polling
// answers blank states; the events still arrive, for the dialogs' own buttons. It also finds double
// taps and keeps stacked dialogs in depth order. A persistent singleton; everything runs in Update.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/ModalDialog.h"
#include "Game/Utility/TouchTracker.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class InputRouter : public SingletonBehaviour<InputRouter>
{
    MANAGED_CLASS(InputRouter, SingletonBehaviour<InputRouter>)
public:
    static constexpr int32_t kSlotCount = 4;
    static constexpr float kPickDistance = 100.0f;
    // A second release this soon and this near makes a double tap.
    static constexpr float kDoubleTapSeconds = 0.4f;
    static constexpr float kDoubleTapSquaredPixels = 10000.0f;
    // The runtime platform code of the desktop player.
    static constexpr int32_t kDesktopPlatform = 1;

    managed::Ref<ZelvoEngine::AudioSource> clickSound;
    int32_t raycastMask = 1;
    bool touchEnabled = true;
    managed::Ref<managed::List<int32_t>> slotFingerIds;
    managed::Ref<managed::List<managed::Ref<TouchTracker>>> trackers;
    managed::Ref<managed::List<managed::Ref<InputState>>> states;
    int32_t activePointerCount = 0;
    managed::Ref<managed::List<managed::Ref<managed::Object>>> modalReceivers;
    bool tapPending = false;
    float lastTapTime = 0;
    ZelvoEngine::Vector3 lastTapPosition;
    managed::Ref<managed::List<managed::Ref<ModalDialog>>> dialogs;
    float dialogZLimit = 0;
    int32_t savedWidth = 0;
    int32_t savedHeight = 0;
    int32_t savedResolutionWidth = 0;
    int32_t savedResolutionHeight = 0;
    bool savedFullScreen = false;

    // Modal receivers registered.
    static int32_t blockCount;

    void Construct();

    // Slot 0's state, or a blank one while a modal receiver is registered.
    static managed::Ref<InputState> GetActiveInput();
    static managed::Ref<InputState> GetInput(int32_t slot);
    static int32_t GetStateCount() { return kSlotCount; }
    static int32_t GetActivePointerCount();
    void RegisterReceiver(managed::Ref<managed::Object> receiver);
    void UnregisterReceiver(managed::Ref<managed::Object> receiver);
    bool get_TouchEnabled() const { return touchEnabled; }
    void set_TouchEnabled(bool value) { touchEnabled = value; }
    managed::Ref<ZelvoEngine::AudioSource> get_ClickSound() { return clickSound; }
    void set_ClickSound(managed::Ref<ZelvoEngine::AudioSource> value) { clickSound = std::move(value); }
    // Every followed finger leaves its receiver (Exit) and lets go of what it pressed.
    void CancelAllTouches();
    void PushDialog(managed::Ref<ModalDialog> dialog);
    void PopDialog(managed::Ref<ModalDialog> dialog);
    void ToggleFullScreen();
    // On the desktop player only: a full screen of another size than the display's current mode
    // takes that mode.
    static void FixFullScreenResolution(bool fix);

    void Awake();
    void Update();

private:
    void PollMouse();
    void PollTouches();
    int32_t FindTouchForSlot(int32_t slot);
    // The first touch of that finger (any finger for -1) that no lower slot holds, or -1.
    int32_t FindTouchOfFinger(int32_t slot, int32_t held);
    static bool IsFingerDown(int32_t finger);
    managed::Ref<TouchTracker> TrackerForFinger(int32_t fingerId);
    managed::Ref<InputReceiver> PickReceiver(ZelvoEngine::Vector3 position);
    void ProcessPointer(bool active, bool down, bool up, bool held, int32_t fingerId,
                        const managed::Ref<TouchTracker>& tracker, ZelvoEngine::Vector3 position,
                        const managed::Ref<InputState>& state);
    static void Send(const managed::Ref<InputReceiver>& receiver, int32_t code, ZelvoEngine::Vector3 position);
    void DetectDoubleTap();
    float NextDialogDepth();
    void MoveCameraToTop();
};
}  // namespace Game
