/*
 * Checks that the event queue hands out events in arrival order, drops ignored ones and tolerates
 * removal at positions that do not exist. MakeEvent builds the inputs, and the button number
 * serves as each event's identity.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/GUIEventQueue.h"

namespace
{
InputEvent MakeEvent(int type, int button, const char* command = nullptr)
{
    InputEvent event;
    event.SetType(type);
    event.button = button;
    event.SetCommandName(command);
    return event;
}
}  // namespace

TEST(GUIEventQueue, KeepsArrivalOrderAndDropsIgnoredEvents)
{
    GUIEventQueue queue;
    queue.QueueEvent(MakeEvent(0, 1, "Copy"));
    // A default event has type 11, which the queue does not keep, so the count below is 2.
    queue.QueueEvent(InputEvent());
    queue.QueueEvent(MakeEvent(1, 2));
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.Get(1).button, 2);

    InputEvent popped;
    ASSERT_TRUE(queue.PopEvent(popped));
    EXPECT_EQ(popped.GetType(), 0);
    ASSERT_NE(popped.GetCommandName(), nullptr);
    EXPECT_STREQ(popped.GetCommandName(), "Copy");
    ASSERT_TRUE(queue.PopEvent(popped));
    EXPECT_EQ(popped.GetType(), 1);
    // The same output object held "Copy" before; popping an event without a command must clear it.
    EXPECT_EQ(popped.GetCommandName(), nullptr);

    const InputEvent before = popped;
    EXPECT_FALSE(queue.PopEvent(popped));
    EXPECT_EQ(popped.button, before.button);
}

TEST(GUIEventQueue, RemovesByPositionAndIgnoresIndicesOutside)
{
    GUIEventQueue queue;
    for (int button = 0; button < 3; ++button)
        queue.QueueEvent(MakeEvent(2, button));
    // With three events, -1 and 3 lie just outside the valid positions 0 to 2.
    queue.Remove(-1);
    queue.Remove(3);
    queue.Remove(1);
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.Get(0).button, 0);
    EXPECT_EQ(queue.Get(1).button, 2);
    queue.Clear();
    EXPECT_EQ(queue.GetEventCount(), 0);
}
