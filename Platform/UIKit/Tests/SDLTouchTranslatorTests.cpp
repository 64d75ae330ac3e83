// SDL2's input events as touch contacts, built by hand (no display needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include "Platform/UIKit/SDLTouchTranslator.h"
#include "Platform/UIKit/Touch.h"

namespace
{
using uikit::Point;
using uikit::SDLTouchTranslator;
using uikit::TouchInput;

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The touch
// device is the same for each finger made here, so only the finger id tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event event = {};
    event.type = type;
    event.tfinger.touchId = 3;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Mouse positions are in window coordinates already. Passing SDL_TOUCH_MOUSEID as which marks the
// event as one SDL made from a finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The button state in the event stays 0, so the translator has to know from the earlier press
// whether this motion is a drag.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

const uikit::Size kWindow{800, 600};

TEST(SDLTouchTranslator, FingersArePlacedInTheWindowAndKeepTheirIdentity)
{
    SDLTouchTranslator translator;
    // One result for each call, so that the sources can be compared once all four are translated.
    TouchInput down;
    TouchInput moved;
    TouchInput other;
    TouchInput up;
    // 0.5 of 800 is 400 and 0.25 of 600 is 150. These fractions are exact in a float, so the
    // locations can be compared for equality.
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), kWindow, down));
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERMOTION, 1, 0.75f, 0.25f), kWindow, moved));
    // Goes down while finger 1 is still held, so the two need different sources at the same time.
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 2, 0.0f, 0.0f), kWindow, other));
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERUP, 1, 0.75f, 0.5f), kWindow, up));
    EXPECT_EQ(down.phase, uikit::kTouchPhaseBegan);
    EXPECT_EQ(down.location, (Point{400, 150}));
    EXPECT_EQ(moved.phase, uikit::kTouchPhaseMoved);
    EXPECT_EQ(moved.location, (Point{600, 150}));
    EXPECT_EQ(up.phase, uikit::kTouchPhaseEnded);
    EXPECT_EQ(down.source, moved.source);
    EXPECT_EQ(down.source, up.source);
    EXPECT_NE(down.source, other.source);
    // A finger sharing the mouse's source would be mixed up with a held button.
    EXPECT_NE(down.source, SDLTouchTranslator::kMouseSource);
    EXPECT_FALSE(down.mouse || moved.mouse || up.mouse) << "a finger";
}

TEST(SDLTouchTranslator, TheLeftButtonIsATouchWhileHeldAndMouseEventsFromFingersAreSkipped)
{
    SDLTouchTranslator translator;
    TouchInput contact;
    EXPECT_FALSE(translator.Translate(MouseMotion(5, 5), kWindow, contact)) << "hovering is no touch";
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), kWindow, contact));
    // SDL can report one finger both as a touch and as a mouse press; taking both would make two
    // contacts of it.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
                                      kWindow, contact));
    // The refused presses must leave no held state behind, or the next motion would count as a
    // drag.
    EXPECT_FALSE(translator.IsMouseDown());

    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kWindow, contact));
    EXPECT_EQ(contact.source, SDLTouchTranslator::kMouseSource);
    EXPECT_TRUE(contact.mouse);
    EXPECT_EQ(contact.phase, uikit::kTouchPhaseBegan);
    EXPECT_EQ(contact.location, (Point{10, 20}));
    // Skipped even with the real button held, so a finger cannot drag the mouse's contact.
    EXPECT_FALSE(translator.Translate(MouseMotion(30, 40, SDL_TOUCH_MOUSEID), kWindow, contact));
    ASSERT_TRUE(translator.Translate(MouseMotion(30, 40), kWindow, contact));
    EXPECT_EQ(contact.phase, uikit::kTouchPhaseMoved);
    EXPECT_EQ(contact.location, (Point{30, 40}));
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), kWindow, contact))
        << "a second down of a held button changes nothing";
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41), kWindow, contact));
    EXPECT_EQ(contact.phase, uikit::kTouchPhaseEnded);
    // The contact has already ended, so a second release must not end it again.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41), kWindow, contact));
}

TEST(SDLTouchTranslator, LosingFocusCancelsAHeldButtonOnly)
{
    SDLTouchTranslator translator;
    TouchInput contact;
    // With no button held there is no contact to cancel, and the call says so by returning false.
    EXPECT_FALSE(translator.CancelMouse(Point{1, 1}, contact));
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kWindow, contact));
    // The cancelled contact carries the point passed in, not the place of the press at 10, 20.
    ASSERT_TRUE(translator.CancelMouse(Point{50, 60}, contact));
    EXPECT_EQ(contact.phase, uikit::kTouchPhaseCancelled);
    EXPECT_EQ(contact.location, (Point{50, 60}));
    EXPECT_FALSE(translator.IsMouseDown());
    // The release can still arrive after the cancellation; it has to be ignored, or the contact
    // would finish twice.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60), kWindow, contact));
}
}  // namespace
