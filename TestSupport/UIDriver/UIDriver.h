#pragma once
// A headless application on virtual time with one full-screen window, driven
// as a player drives it: taps at points, typing into the focused field, moving
// the focus, and advancing the run loop's clock (timers and animation ends run
// as their time comes). Opened addresses are recorded by the URL opener
// (uikit::URLOpener::GetRecordedURLs), since no window system exists here.

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class Application;
class HeadlessBackend;
class TextField;
class View;
class ViewController;
class Window;
}  // namespace uikit

namespace testsupport
{
// "OpenSans" and "OpenSans-CondensedBold" become fixed-advance faces: every
// character is half the point size wide, a line is the point size high
// (ascender 0.8, descender -0.2 of it). ResetFontFaces undoes it.
void UseTestFonts();

class UIDriver
{
public:
    // The device profile's screen size decides the window's.
    UIDriver();
    ~UIDriver();
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    uikit::Application& GetApplication();
    uikit::Window& GetWindow();
    // The window's root controller, whose view fills the window.
    uikit::ViewController& GetRootController();
    uikit::View& GetRootView();

    // A tap at a point of the window; false when it hit nothing.
    bool Tap(uikit::Point windowPoint);
    // A tap at the middle of a view that is in the window.
    bool Tap(const uikit::View& view);
    // A tap at a point of a view's own coordinates.
    bool TapAt(const uikit::View& view, uikit::Point local);
    void Focus(uikit::TextField& field);
    // Appends to the focused field (false when none has the focus).
    bool Type(const std::string& text);
    // Empties the focused field as a player deleting everything.
    bool ClearFocusedField();
    bool PressReturn();
    // Runs the loop until the clock has moved on by that many seconds.
    void Advance(double seconds);
    double Now() const;

private:
    std::unique_ptr<uikit::HeadlessBackend> m_Backend;
    struct Parts;
    std::unique_ptr<Parts> m_Parts;
};
}  // namespace testsupport
