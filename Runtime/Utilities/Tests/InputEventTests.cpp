/*
 * Checks the defaults of an input event and that copies and assignments hold their own command
 * string, independent of the source's lifetime.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Utilities/InputEvent.h"

TEST(InputEventTest, AFreshEventIsOfTypeElevenWithoutCommand)
{
    InputEvent event;
    EXPECT_EQ(event.GetType(), 11);
    EXPECT_EQ(event.GetCommandName(), nullptr);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.keyCode, 0);
    event.SetType(-5);
    EXPECT_EQ(event.GetType(), -5);
    event.Use();
    EXPECT_EQ(event.GetType(), 12);
}

TEST(InputEventTest, CopiesOwnTheirCommandName)
{
    InputEvent* original = new InputEvent();
    original->SetCommandName("Copy");
    original->keyCode = 99;
    original->mousePosition = Vector2f(3, 4);

    InputEvent copy(*original);
    EXPECT_NE(copy.GetCommandName(), original->GetCommandName());
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.keyCode, 99);
    EXPECT_EQ(copy.mousePosition.y, 4.0f);

    InputEvent assigned;
    assigned.SetCommandName("Paste");
    assigned = *original;
    // Deleting the source before the comparisons means that a copy which merely shared its string
    // would now point at freed memory.
    delete original;
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");

    // Self-assignment must not release the name before copying it.
    assigned = assigned;
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");
    assigned.SetCommandName(nullptr);
    EXPECT_EQ(assigned.GetCommandName(), nullptr);
    // Here the source has no command, so there is no string to copy.
    assigned = InputEvent();
    EXPECT_EQ(assigned.GetCommandName(), nullptr);
}
