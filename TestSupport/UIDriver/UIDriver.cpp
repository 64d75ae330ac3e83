/*
 * Drives a headless application on a virtual clock, turning a test's calls into taps, typed text
 * and elapsed time. The constructor starts the backend, fixes the screen size and only then builds
 * the window and views, which read that size; the destructor undoes this in reverse. Text calls go
 * to whichever field is the first responder at that moment, and time moves only as the
 * application's run loop is run.
 */
#include "TestSupport/UIDriver/UIDriver.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace testsupport
{
class QuietDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override { return true; }
};

namespace
{
uikit::HeadlessBackend::Options VirtualTime()
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.handleSignals = false;
    return options;
}
}  // namespace

void UseTestFonts()
{
    uikit::RegisterFontFace("OpenSans", uikit::MakeFixedAdvanceFace(0.5, 0.8, -0.2));
    uikit::RegisterFontFace("OpenSans-CondensedBold", uikit::MakeFixedAdvanceFace(0.5, 0.8, -0.2));
}

// The order of the members matters: the application is built with the delegate, so the delegate
// comes first and is destroyed last.
struct UIDriver::Parts
{
    explicit Parts(uikit::HeadlessBackend& backend)
        : application(backend, delegate), window(uikit::Screen::Main().GetBounds()),
          rootView(uikit::Screen::Main().GetBounds())
    {
    }

    QuietDelegate delegate;
    uikit::Application application;
    uikit::Window window;
    uikit::ViewController rootController;
    uikit::View rootView;
};

UIDriver::UIDriver() : m_Backend(new uikit::HeadlessBackend(VirtualTime()))
{
    std::string error;
    m_Backend->Start(error);
    // Must come before Parts is built, whose window and root view take the screen's bounds in
    // their constructor.
    uikit::Screen::Main().SetSize(uikit::GetDeviceProfile().screenSize);
    m_Parts.reset(new Parts(*m_Backend));
    m_Parts->rootController.SetView(&m_Parts->rootView);
    m_Parts->window.SetRootViewController(&m_Parts->rootController);
    m_Parts->window.SetHidden(false);
    m_Parts->application.SetKeyWindow(&m_Parts->window);
}

UIDriver::~UIDriver()
{
    // The first responder is found by a static call, not through this driver, so the focus is
    // given up while the application still exists.
    if (uikit::TextField* field = uikit::TextField::GetFirstResponder())
        field->ResignFirstResponder();
    // The application was built on the backend, so it goes before the backend stops.
    m_Parts.reset();
    m_Backend->Stop();
}

uikit::Application& UIDriver::GetApplication() { return m_Parts->application; }
uikit::Window& UIDriver::GetWindow() { return m_Parts->window; }
uikit::ViewController& UIDriver::GetRootController() { return m_Parts->rootController; }
uikit::View& UIDriver::GetRootView() { return m_Parts->rootView; }

bool UIDriver::Tap(uikit::Point windowPoint) { return uikit::DeliverTap(m_Parts->window, windowPoint); }

bool UIDriver::Tap(const uikit::View& view)
{
    // A 100 x 40 view is tapped at its own (50, 20), which TapAt turns into a window point.
    const uikit::Rect bounds = view.GetBounds();
    return TapAt(view, uikit::Point{bounds.width / 2.0, bounds.height / 2.0});
}

bool UIDriver::TapAt(const uikit::View& view, uikit::Point local)
{
    return Tap(view.ConvertPoint(local, &m_Parts->window));
}

void UIDriver::Focus(uikit::TextField& field) { field.BecomeFirstResponder(); }

bool UIDriver::Type(const std::string& text)
{
    uikit::TextField* field = uikit::TextField::GetFirstResponder();
    if (field == nullptr)
        return false;
    field->InsertText(text);
    return true;
}

bool UIDriver::ClearFocusedField()
{
    uikit::TextField* field = uikit::TextField::GetFirstResponder();
    if (field == nullptr)
        return false;
    field->ClearTextByUser();
    return true;
}

bool UIDriver::PressReturn()
{
    uikit::TextField* field = uikit::TextField::GetFirstResponder();
    return field != nullptr && field->PressReturn();
}

void UIDriver::Advance(double seconds)
{
    bool reached = false;
    // The callback holds a reference to a local flag, which stays valid because the loop below
    // does not end before the callback has run.
    m_Parts->application.GetRunLoop().PerformAfterDelay([&reached]() { reached = true; }, seconds);
    while (!reached)
        m_Parts->application.GetRunLoop().RunOnce();
}

double UIDriver::Now() const { return m_Parts->application.GetRunLoop().Now(); }
}  // namespace testsupport
