// The shell's touch table driven by arbitrary touch batches, view settings and
// frames: slots, counts and the reported records must stay consistent.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Classes/TouchInput.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace
{
// A batch may list up to 159 changes but draws them from these 140 touches, so the longest batches
// must name a touch more than once.
constexpr int kPoolSize = 140;

// Gives zeros once the input is used up, so an operation begun on the last byte still runs to its
// end.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t offset = 0;

    bool Empty() const { return offset >= size; }
    uint8_t Byte() { return offset < size ? data[offset++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
};

// Aborts instead of using assert, so a failed check stops the fuzzer in builds with NDEBUG too.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckInvariants()
{
    const int live = TouchInput::GetLiveCount();
    Check(live >= 0 && live <= TouchInput::kMaxTouches);
    // The live count is one past the last used slot, not the number of touches: with a count of 3,
    // slot 2 must hold a touch and slots 3 and up must be empty, while 0 and 1 may be free.
    Check(live == 0 || TouchInput::GetLiveSlot(live - 1).touch != 0);
    for (int index = 0; index < TouchInput::kMaxTouches; ++index)
    {
        const TouchInput::TouchSlot& slot = TouchInput::GetLiveSlot(index);
        Check(slot.record.fingerId == index);
        Check(index < live || slot.touch == 0);
        Check(slot.record.phase >= kTouchBegan && slot.record.phase <= kTouchCancelled);
        Check(slot.pendingEndPhase == 0 || slot.pendingEndPhase == kTouchEnded ||
              slot.pendingEndPhase == kTouchCancelled);
    }
    const unsigned count = TouchInput::GetTouchCount();
    Check(count <= static_cast<unsigned>(TouchInput::kMaxTouches));
    Check(TouchInput::GetActiveTouchCount() <= static_cast<unsigned>(TouchInput::kMaxTouches));
    int previousFinger = -1;
    for (unsigned index = 0; index < count; ++index)
    {
        Touch record;
        Check(TouchInput::GetTouchRecord(index, record));
        // Finger IDs must rise strictly, which also rules out duplicates: 0, 2, 5 passes and 0, 2,
        // 2 does not.
        Check(record.fingerId > previousFinger && record.fingerId < TouchInput::kMaxTouches);
        Check(record.phase >= kTouchBegan && record.phase <= kTouchCancelled);
        previousFinger = record.fingerId;
    }
    // An index equal to the count is one past the end. The call must refuse it and leave the
    // output alone; -7 shows a write, since real finger IDs start at 0.
    Touch untouched;
    untouched.fingerId = -7;
    Check(!TouchInput::GetTouchRecord(count, untouched) && untouched.fingerId == -7);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TouchInput::ResetTouchInputForTesting();
    uikit::View views[3] = {uikit::View(uikit::Rect{0, 0, 320, 480}), uikit::View(uikit::Rect{10, 10, 100, 40}),
                            uikit::View(uikit::Rect{0, 0, 0, 0})};
    // Held by pointer so that each touch keeps its address; the touch lists below store raw
    // pointers.
    std::vector<std::unique_ptr<uikit::Touch>> pool;
    for (int index = 0; index < kPoolSize; ++index)
        pool.push_back(std::make_unique<uikit::Touch>());
    Reader reader{data, size};
    double time = 0.0;
    while (!reader.Empty())
    {
        const uint8_t operation = reader.Byte();
        switch (operation % 4)
        {
        case 0:
        case 1:
        {
            const int changes = reader.Byte() % 160;
            uikit::TouchList touches;
            for (int change = 0; change < changes; ++change)
            {
                // A touch picked twice in one batch is in the list twice, and both entries show
                // the values set last.
                uikit::Touch& touch = *pool[reader.Byte() % kPoolSize];
                touch.SetPhase(reader.Byte() % 5);
                touch.SetView(&views[reader.Byte() % 3]);
                touch.MoveTo(uikit::Point{static_cast<double>(reader.Word()) - 200.0,
                                          static_cast<double>(reader.Word()) - 200.0});
                touch.SetTapCount(reader.Byte());
                // Steps run from -0.32 (byte 0) to 2.23 (byte 255), so timestamps can also stand
                // still or go backwards.
                time += (static_cast<int>(reader.Byte()) - 32) / 100.0;
                touch.SetTimestamp(time);
                touches.push_back(&touch);
            }
            // Every touch of the pool is in the event unless the second form leaves some out.
            uikit::TouchList all;
            for (const std::unique_ptr<uikit::Touch>& touch : pool)
                if (operation % 4 == 0 || (reader.Byte() & 1) != 0)
                    all.push_back(touch.get());
            TouchInput::ProcessTouchEvents(touches, uikit::TouchEvent(time, all));
            break;
        }
        case 2: TouchInput::SetViewTouchProcessing(&views[reader.Byte() % 3], reader.Byte() % 3); break;
        default:
            TouchInput::ProcessInputFrame();
            // Nothing else here empties the event queue, so it is cleared with each frame.
            GetGUIEventQueue().Clear();
            break;
        }
        CheckInvariants();
    }
    // The table outlives this call, but the views and the pool do not, so it is reset before they
    // are destroyed.
    TouchInput::ResetTouchInputForTesting();
    return 0;
}
