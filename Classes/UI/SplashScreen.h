#pragma once
// The splash screen, shown from the end of launching until the engine renders
// its first frame: the launch image chosen for the device profile, read from
// the bundle as PNG, drawn over the whole main view (a missing or unreadable
// image shows the window's background, an unreadable one with one log line)
// and presented. Its controller is the window's root until the game's takes
// over; it offers the declared orientations (only portrait ones for a splash
// that does not turn) and keeps a splash that does not turn in its fixed
// orientation with a transform. Main thread.

#include <memory>
#include <string>

#include "Classes/UI/LaunchImage.h"
#include "Classes/UI/SplashScreenRules.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

class SplashDrawingGLES;

class SplashScreen : public uikit::View
{
public:
    explicit SplashScreen(uikit::Rect frame);
    ~SplashScreen() override;
    // Null when none exists.
    static SplashScreen* Instance();

    // Picks and loads the launch image for the engine orientation.
    void UpdateOrientation(int engineOrientation);
    void UnloadImage();
    void FreeSubviews();
    // Draws and presents into the main view's drawable layer.
    void Redraw();

    void SetQuarterTurns(int quarterTurns) { m_QuarterTurns = quarterTurns; }
    int GetQuarterTurns() const { return m_QuarterTurns; }
    const std::string& GetImageName() const { return m_ImageName; }
    bool HasImage() const { return !m_Image.rgba.empty(); }

private:
    LaunchImage m_Image;
    std::string m_ImageName;
    bool m_ImageChanged = false;
    int m_QuarterTurns = 0;
    std::unique_ptr<SplashDrawingGLES> m_Drawing;
};

class SplashScreenController : public uikit::ViewController
{
public:
    static SplashScreenController* Instance();

    void Create(uikit::Window* window);
    int SupportedInterfaceOrientations() const override { return m_Orientations.Mask(); }
    bool ShouldAutorotate() const override { return true; }
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;

    bool IsRotating() const { return m_Rotating; }

private:
    SplashOrientations m_Orientations;
    bool m_Rotating = false;
};

// The view's transform for the engine orientation, from the controller's own, and its bounds.
void ApplyOrientationTransform(uikit::ViewController& controller, SplashScreen& view, int engineOrientation);

// Once: the controller is made and becomes the window's root, with the splash in front.
void CreateSplashScreen(uikit::Window* window);
void DestroySplashScreen();
