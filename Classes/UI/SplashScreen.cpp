/*
 * Shows the launch image by drawing it into the main view's drawable layer instead of one of its
 * own. CreateSplashScreen makes a controller, whose Create builds the view, becomes the window's
 * root, picks the image and draws once. A rotation then comes in two steps: the image is chosen
 * before the turn, and the quarter turns are worked out and drawn after it. View and controller
 * live in file globals, which DestroySplashScreen unlinks from the window and from each other
 * before freeing them.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/SplashDrawingGLES.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Core/Log.h"

namespace
{
// Set by the view's constructor and cleared by its destructor; it owns nothing, the owner is
// g_SplashView.
SplashScreen* g_Splash = nullptr;
std::unique_ptr<SplashScreen> g_SplashView;
std::unique_ptr<SplashScreenController> g_Controller;

SplashDevice MainDevice()
{
    const uikit::DeviceProfile& profile = uikit::GetDeviceProfile();
    const uikit::Rect bounds = uikit::Screen::Main().GetBounds();
    SplashDevice device;
    device.isTablet = profile.userInterfaceIdiom != 0;
    device.width = bounds.width;
    device.height = bounds.height;
    device.scale = uikit::Screen::Main().GetScale();
    device.systemVersion = profile.systemVersion;
    return device;
}

int EngineOrientationOf(const uikit::ViewController& controller)
{
    return ConvertToEngineOrientation(controller.GetInterfaceOrientation()).orientation;
}
}  // namespace

SplashScreen::SplashScreen(uikit::Rect frame) : uikit::View(frame) { g_Splash = this; }

SplashScreen::~SplashScreen()
{
    // Another splash may have taken the pointer over since, so only the current one clears it.
    if (g_Splash == this)
        g_Splash = nullptr;
}

SplashScreen* SplashScreen::Instance() { return g_Splash; }

void SplashScreen::UpdateOrientation(int engineOrientation)
{
    SplashScreenController* controller = SplashScreenController::Instance();
    const bool rotating = controller != nullptr && controller->IsRotating();
    const SplashOrientations declared =
        DeclaredOrientations(uikit::Bundle::Main().GetInfoValue("UISupportedInterfaceOrientations"));
    const std::string name = LaunchImageName(MainDevice(), rotating, declared, engineOrientation);
    // The same name with pixels loaded keeps them; the same name without an image is read again.
    if (name == m_ImageName && HasImage())
        return;
    UnloadImage();
    m_ImageName = name;
    std::string reason;
    const std::string path = uikit::Bundle::Main().GetPath() + "/" + name + ".png";
    if (ReadLaunchImage(path, m_Image, reason) == LaunchImageRead::kRefused)
        ErrorString(("The launch image " + path + " cannot be shown: " + reason).c_str());
    m_ImageChanged = HasImage();
}

void SplashScreen::UnloadImage()
{
    m_Image = LaunchImage();
    m_ImageChanged = true;
}

void SplashScreen::FreeSubviews()
{
    UnloadImage();
    // The drawing's objects go while the view still knows its layer.
    m_Drawing.reset();
}

void SplashScreen::Redraw()
{
    ZelvoView* main = GetMainView();
    auto* layer = main != nullptr ? dynamic_cast<gles::DrawableLayer*>(&main->GetLayer()) : nullptr;
    // Without a drawable layer there is nothing to present into; m_ImageChanged stays set for the
    // next call.
    if (layer == nullptr)
        return;
    // Made on the first draw that finds a layer, and again if a draw follows FreeSubviews.
    if (!m_Drawing)
        m_Drawing = std::make_unique<SplashDrawingGLES>(GetSelectionContextGLES());
    const ActivityIndicator* indicator = ActivityIndicator::Instance();
    const double scale = main->GetContentScaleFactor();
    const uikit::Point center = indicator != nullptr ? indicator->GetCenter() : uikit::Point{0.0, 0.0};
    // The indicator's centre goes over in pixels, cut to whole ones: 160.25 points at scale 2
    // become 320. Without an image it still presents, with a null pointer.
    m_Drawing->Present(*layer, HasImage() ? &m_Image : nullptr, m_ImageChanged, m_QuarterTurns, indicator != nullptr,
                       static_cast<int>(center.x * scale), static_cast<int>(center.y * scale));
    // Cleared only once Present has been given it, so a redraw of the same image passes false.
    m_ImageChanged = false;
}

SplashScreenController* SplashScreenController::Instance() { return g_Controller.get(); }

void SplashScreenController::Create(uikit::Window* window)
{
    m_Orientations = DeclaredOrientations(uikit::Bundle::Main().GetInfoValue("UISupportedInterfaceOrientations"));
    m_Rotating = IsRotatingSplash(MainDevice());
    g_SplashView = std::make_unique<SplashScreen>(uikit::Screen::Main().GetBounds());
    SplashScreen& splash = *g_SplashView;
    splash.SetContentScaleFactor(uikit::Screen::Main().GetScale());
    if (m_Rotating)
        splash.SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    // Narrowed before the window gets this controller as its root, since
    // SupportedInterfaceOrientations answers from this field.
    m_Orientations = OrientationsForSplash(m_Orientations, m_Rotating);
    // Only a plain pointer is handed over; g_SplashView stays the owner, so DestroySplashScreen
    // has to clear it.
    SetView(&splash);
    SetWantsFullScreenLayout(true);
    if (window != nullptr)
    {
        // Only the main view's drawable reaches the screen: it shows the splash's drawing.
        if (ZelvoView* main = GetMainView())
        {
            window->AddSubview(main);
            main->SetFrame(window->GetBounds());
        }
        window->AddSubview(&splash);
        window->SetRootViewController(this);
        window->BringSubviewToFront(&splash);
    }
    const int orientation = EngineOrientationOf(*this);
    splash.UpdateOrientation(orientation);
    // A splash that does not turn aims at orientation 1, whatever the controller's own is.
    ApplyOrientationTransform(*this, splash, m_Rotating ? orientation : 1);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double)
{
    // Uses the orientation being turned to, as passed in; drawing waits for
    // DidRotateFromInterfaceOrientation.
    if (m_Rotating && g_Splash != nullptr)
        g_Splash->UpdateOrientation(ConvertToEngineOrientation(orientation).orientation);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    if (g_Splash == nullptr)
        return;
    ApplyOrientationTransform(*this, *g_Splash, m_Rotating ? EngineOrientationOf(*this) : 1);
}

// The order matters: the view's old turn count tells whether the sides swap, so it is replaced
// only afterwards, and Redraw needs the new one. With systemVersionAtLeast80 set, a controller at
// 3 and a wanted 1 give 3 turns; coming from 0 that is odd, so a 568 x 320 frame becomes 320 x
// 568. An unchanged count leaves the frame alone.
void ApplyOrientationTransform(uikit::ViewController& controller, SplashScreen& view, int engineOrientation)
{
    const int turns =
        SplashQuarterTurns(EngineOrientationOf(controller), engineOrientation, GetShellState().systemVersionAtLeast80);
    const uikit::Rect frame = view.GetFrame();
    // A quarter turn more or less swaps the view's sides.
    if ((turns - view.GetQuarterTurns()) % 2 != 0)
        view.SetFrame(uikit::Rect{frame.x, frame.y, frame.height, frame.width});
    view.SetQuarterTurns(turns);
    view.Redraw();
}

void CreateSplashScreen(uikit::Window* window)
{
    if (g_Controller)
        return;
    // The global is set before Create runs, because UpdateOrientation asks for the controller
    // through Instance() while Create is still working.
    g_Controller = std::make_unique<SplashScreenController>();
    g_Controller->Create(window);
}

void DestroySplashScreen()
{
    if (g_Controller)
    {
        uikit::View* view = g_Controller->GetView();
        uikit::Window* window = view != nullptr ? view->GetWindow() : nullptr;
        // Another controller may be the root by now; that one is left in place.
        if (window != nullptr && window->GetRootViewController() == g_Controller.get())
            window->SetRootViewController(nullptr);
        // The controller lets go of the view before the view is freed below.
        g_Controller->SetView(nullptr);
    }
    if (g_SplashView)
    {
        g_SplashView->RemoveFromSuperview();
        g_SplashView->FreeSubviews();
    }
    g_SplashView.reset();
    g_Controller.reset();
}
