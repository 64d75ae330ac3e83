/*
 * Collects touch events into a live slot table between frames and publishes a copy of it once per
 * frame. ProcessTouchEvents changes only the live table; ProcessInputFrame settles it, copies it
 * to the snapshot and advances g_InputFrame. Queries for the game read the snapshot and take a
 * slot as reported when its updateFrame equals the counter minus one. InputInit has to run before
 * the first batch, since it numbers the slots and starts the counter.
 */
#include "Classes/TouchInput.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "Classes/AccelerationInput.h"
#include "Classes/GameControllers.h"
#include "Classes/SimulatedMouse.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace TouchInput
{
namespace
{
TouchSlot g_Live[kMaxTouches];
// One past the highest slot in use. Slots below it may be free, so loops up to it must still check
// for touch 0.
int g_LiveCount = 0;
TouchSlot g_Snapshot[kMaxTouches];
int g_SnapshotCount = 0;
// Read without a lock by the accelerometer's thread.
std::atomic<uint32_t> g_InputFrame{0};
// Views are kept as bare addresses. An entry stays until RemoveViewTouchProcessing is called, and
// another view created at the same address would inherit it.
std::set<const uikit::View*> g_IgnoredViews;
std::set<const uikit::View*> g_MainViewViews;

bool IsEnd(int phase) { return phase == kTouchEnded || phase == kTouchCancelled; }

// Until there is a screen manager, the size comes from the shell's own screen state.
int ScreenWidth()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetWidth() : GetShellScreenState().currentWidth;
}

int ScreenHeight()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : GetShellScreenState().currentHeight;
}

// Only free slots at the end are dropped. With slot 0 free and slot 1 in use the count stays 2,
// because a touch must keep its slot, and so its finger ID, for life.
void TrimLiveCount()
{
    while (g_LiveCount > 0 && g_Live[g_LiveCount - 1].touch == 0)
        --g_LiveCount;
}

void ReleaseFinishedSlots(uint32_t frame)
{
    for (int index = 0; index < g_LiveCount; ++index)
    {
        TouchSlot& slot = g_Live[index];
        // A touch that ended in the current frame keeps its slot, or its end would be gone before
        // the snapshot is taken. One that ended in frame 5 is freed by the first batch of frame 6
        // or later.
        if (slot.updateFrame != frame && (slot.touch == 0 || IsEnd(slot.record.phase)))
            slot.touch = 0;
    }
    TrimLiveCount();
}

// The slot that follows this touch, a free one for a new touch, or null when all are taken.
TouchSlot* FindSlot(uint64_t touch, uint32_t frame)
{
    for (int index = 0; index < g_LiveCount; ++index)
    {
        const TouchSlot& slot = g_Live[index];
        // A slot whose touch has already ended, or has an end pending, is not matched. If the same
        // identity begins again within the frame, it gets a second slot and both taps are
        // reported.
        if (slot.touch == touch && !IsEnd(slot.pendingEndPhase) &&
            (slot.updateFrame != frame || !IsEnd(slot.record.phase)))
            return &g_Live[index];
    }
    for (int index = 0; index < kMaxTouches; ++index)
    {
        if (g_Live[index].touch != 0)
            continue;
        g_Live[index].touch = touch;
        // The free slot may lie below the count, which must not shrink then.
        g_LiveCount = std::max(g_LiveCount, index + 1);
        return &g_Live[index];
    }
    return nullptr;
}

// Clears what is gathered per frame. The position, finger ID and lastEventTime stay, as the next
// event is measured against that time.
void ResetSlot(TouchSlot& slot, int phase)
{
    slot.record.deltaPosition = Vector2f(0.0f, 0.0f);
    slot.record.deltaTime = 0.0f;
    slot.record.tapCount = 0;
    slot.record.phase = phase;
    slot.pendingEndPhase = 0;
}

// A later event of the frame joins what the slot already reports.
void MergePhase(TouchSlot& slot, int phase)
{
    if (IsEnd(phase))
    {
        // Overwriting began would hide the start of the touch from the game. Began followed by
        // ended stays began with the end pending, whereas moved followed by ended becomes ended at
        // once.
        if (slot.record.phase == kTouchBegan)
            slot.pendingEndPhase = phase;
        else
            slot.record.phase = phase;
    }
    else if (phase == kTouchMoved && slot.record.phase == kTouchStationary)
        slot.record.phase = kTouchMoved;
}

const uikit::View* ReferenceView(const uikit::Touch& touch)
{
    const uikit::View* view = touch.GetView();
    // Without a main view the touch is measured in its own view after all.
    if (g_MainViewViews.count(view) != 0)
        if (const uikit::View* main = GetMainView())
            return main;
    return view;
}

void UpdateSlot(TouchSlot& slot, const uikit::Touch& touch, uint32_t frame)
{
    const int phase = touch.GetPhase();
    const double timestamp = touch.GetTimestamp();
    if (phase == kTouchBegan)
    {
        // Set before the time difference is taken below, so a new touch starts with a deltaTime of
        // 0 and not with the gap since the slot's former touch.
        slot.lastEventTime = static_cast<float>(timestamp);
        ResetSlot(slot, phase);
    }
    else if (slot.updateFrame != frame)
        ResetSlot(slot, phase);
    else
        MergePhase(slot, phase);

    const uikit::View* reference = ReferenceView(touch);
    const uikit::Point location = touch.LocationInView(reference);
    const uikit::Point previous = touch.PreviousLocationInView(reference);
    slot.record.position = TouchToScreenPosition(reference, location);
    slot.record.rawPosition = Vector2f(static_cast<float>(location.x), static_cast<float>(location.y));
    // Movement adds up over the events of a frame: steps of 3 and 4 pixels give 7. The first event
    // of a frame starts from zero through ResetSlot.
    slot.record.deltaPosition += slot.record.position - TouchToScreenPosition(reference, previous);
    slot.record.tapCount = touch.GetTapCount();
    slot.mouse = touch.IsMouse();
    const float eventTime = static_cast<float>(timestamp);
    // A timestamp that runs backwards adds nothing. With a last time of 2.0, events at 2.25 and
    // 2.5 add up to 0.5 seconds.
    slot.record.deltaTime += std::max(0.0f, eventTime - slot.lastEventTime);
    slot.updateFrame = frame;
    slot.lastEventTime = std::max(0.0f, eventTime);
}

void CancelStaleTouches(const uikit::TouchEvent& event)
{
    for (int index = 0; index < g_LiveCount; ++index)
    {
        TouchSlot& slot = g_Live[index];
        // A touch with a pending end is rightly absent from the event's set and must not be
        // cancelled before its end is reported.
        if (slot.touch == 0 || IsEnd(slot.record.phase) || IsEnd(slot.pendingEndPhase))
            continue;
        bool present = false;
        for (const uikit::Touch* member : event.GetAllTouches())
            present = present || (member != nullptr && member->GetIdentity() == slot.touch);
        if (present)
            continue;
        slot.record.phase = kTouchCancelled;
        ErrorString("Stale touch detected!");
    }
}

bool IsReported(const TouchSlot& slot, uint32_t processedFrame)
{
    return slot.touch != 0 && slot.updateFrame == processedFrame;
}
}  // namespace

void ProcessTouchEvents(const uikit::TouchList& touches, const uikit::TouchEvent& event)
{
    const uint32_t frame = g_InputFrame.load();
    // Freeing comes first so that the new touches of this batch can take the slots of finished
    // ones.
    ReleaseFinishedSlots(frame);
    for (const uikit::Touch* touch : touches)
    {
        if (touch == nullptr || g_IgnoredViews.count(touch->GetView()) != 0)
            continue;
        TouchSlot* slot = FindSlot(touch->GetIdentity(), frame);
        // With all 128 slots taken, the touch is left out of this batch.
        if (slot == nullptr)
            continue;
        UpdateSlot(*slot, *touch, frame);
    }
    // Runs after the updates, so a touch whose end is in this batch is already marked as ended and
    // is not taken for stale.
    CancelStaleTouches(event);
}

void SetViewTouchProcessing(const uikit::View* view, int mode)
{
    RemoveViewTouchProcessing(view);
    if (mode == kIgnoreTouches)
        g_IgnoredViews.insert(view);
    else if (mode == kMainViewCoordinates)
        g_MainViewViews.insert(view);
}

void RemoveViewTouchProcessing(const uikit::View* view)
{
    g_IgnoredViews.erase(view);
    g_MainViewViews.erase(view);
}

void ProcessInputFrame()
{
    const uint32_t frame = g_InputFrame.load();
    for (int index = 0; index < g_LiveCount; ++index)
    {
        TouchSlot& slot = g_Live[index];
        // A slot that had an event this frame already carries its phase; the rest are carried
        // forward below.
        if (slot.updateFrame == frame || slot.touch == 0 || IsEnd(slot.record.phase))
            continue;
        // An end that arrived with the beginning is reported one frame after it.
        slot.record.phase = IsEnd(slot.pendingEndPhase) ? slot.pendingEndPhase : kTouchStationary;
        slot.pendingEndPhase = 0;
        slot.record.deltaPosition = Vector2f(0.0f, 0.0f);
        // Marks the carried slot as belonging to this frame; without it a resting finger would
        // vanish from the queries.
        slot.updateFrame = frame;
    }
    g_SnapshotCount = g_LiveCount;
    std::copy(g_Live, g_Live + g_LiveCount, g_Snapshot);
    // Advanced only after the copy. If frame 5 was settled, the counter becomes 6 and queries look
    // for 6 - 1 = 5, also those made by the two calls below.
    g_InputFrame.store(frame + 1);
    SimulateMouseWithTouches();
    PollGameControllers();
}

unsigned GetTouchCount()
{
    const uint32_t processed = g_InputFrame.load() - 1;
    unsigned count = 0;
    for (int index = 0; index < g_SnapshotCount; ++index)
        count += IsReported(g_Snapshot[index], processed) ? 1 : 0;
    return count;
}

namespace
{
// The index-th touch of the last processed frame, or null past the count.
const TouchSlot* ReportedSlot(unsigned index)
{
    const uint32_t processed = g_InputFrame.load() - 1;
    unsigned seen = 0;
    // The seen counter advances only for reported slots, as the left side of the condition is
    // tested first. With slots 0 and 2 reported, index 1 yields slot 2.
    for (int slot = 0; slot < g_SnapshotCount; ++slot)
        if (IsReported(g_Snapshot[slot], processed) && seen++ == index)
            return &g_Snapshot[slot];
    return nullptr;
}
}  // namespace

bool GetTouchRecord(unsigned index, Touch& output)
{
    const TouchSlot* slot = ReportedSlot(index);
    if (slot == nullptr)
        return false;
    output = slot->record;
    return true;
}

bool IsMouseTouch(unsigned index)
{
    const TouchSlot* slot = ReportedSlot(index);
    return slot != nullptr && slot->mouse;
}

unsigned GetActiveTouchCount()
{
    unsigned count = 0;
    for (int index = 0; index < g_SnapshotCount; ++index)
        count += g_Snapshot[index].touch != 0 && !IsEnd(g_Snapshot[index].record.phase) ? 1 : 0;
    return count;
}

void ResetTouches()
{
    // Zero counts are enough to hide the old contents of the snapshot, which are not wiped.
    g_LiveCount = 0;
    g_SnapshotCount = 0;
    for (int index = 0; index < kMaxTouches; ++index)
    {
        TouchSlot& slot = g_Live[index];
        // Finger IDs are given out here and not touched when events arrive, so a slot's ID always
        // matches its index.
        slot.record.fingerId = index;
        slot.touch = 0;
        slot.updateFrame = 0;
        slot.record.phase = kTouchCancelled;
        slot.pendingEndPhase = 0;
    }
}

void InputInit()
{
    // Starting at 1 keeps the counter minus one from wrapping below zero and sets the current
    // frame apart from the updateFrame of 0 in unused slots.
    g_InputFrame.store(1);
    ResetTouches();
    ClearAccelerationEvents();
}

void InputShutdown()
{
    ResetTouches();
    ClearAccelerationEvents();
    if (uikit::IsGeneratingDeviceOrientationNotifications())
        uikit::EndGeneratingDeviceOrientationNotifications();
}

void ResetTouchInputForTesting()
{
    g_IgnoredViews.clear();
    g_MainViewViews.clear();
    // This wipes the finger IDs as well, so InputInit has to come afterwards to number the slots
    // again.
    std::fill(g_Live, g_Live + kMaxTouches, TouchSlot());
    std::fill(g_Snapshot, g_Snapshot + kMaxTouches, TouchSlot());
    g_InputFrame.store(0);
    ResetSimulatedMouse();
    InputInit();
}

Vector2f TouchToScreenPosition(const uikit::View* view, uikit::Point point)
{
    double width = 0.0;
    double height = 0.0;
    if (view != nullptr)
    {
        width = view->GetBounds().width;
        height = view->GetBounds().height;
    }
    const float screenWidth = static_cast<float>(ScreenWidth());
    const float screenHeight = static_cast<float>(ScreenHeight());
    // The vertical axis is flipped. In a 320 x 480 view on a 640 x 960 screen, the point (80, 120)
    // becomes 640 * 0.25 = 160 and 960 * (1 - 0.25) = 720.
    return Vector2f(screenWidth * static_cast<float>(point.x / width),
                    screenHeight * (1.0f - static_cast<float>(point.y / height)));
}

uint32_t GetInputFrame() { return g_InputFrame.load(); }

// An index out of range is moved to the nearest slot: -1 gives slot 0 and 500 gives slot 127.
const TouchSlot& GetLiveSlot(int index) { return g_Live[std::clamp(index, 0, kMaxTouches - 1)]; }

int GetLiveCount() { return g_LiveCount; }
}  // namespace TouchInput
