#pragma once
// The views the engine renders in. ZelvoRenderingView's layer follows the
// chosen rendering interface (a drawable layer for OpenGL ES). ZelvoView is
// the main view: it reports its surface size whenever its layout changes,
// remembers the content orientation, and rebuilds the main display's surface
// when its size, the settings or a requested resolution call for it.

#include <memory>

#include "Platform/UIKit/View.h"

class ZelvoRenderingView : public uikit::View
{
public:
    explicit ZelvoRenderingView(uikit::Rect frame) : uikit::View(frame) {}
    uikit::LayerFactory GetLayerFactory() const override;

    // 2 and 3: OpenGL ES drawable layers; 4: Metal layers; others keep the default.
    static void InitializeForAPI(int api);
    // Null until InitializeForAPI chose one.
    static uikit::LayerFactory GetLayerClass();
};

class ZelvoView : public ZelvoRenderingView
{
public:
    ZelvoView(uikit::Rect frame, double scale);
    // The main screen's bounds at its scale.
    static std::unique_ptr<ZelvoView> InitFromMainScreen();

    // Points; reported in pixels with the content orientation.
    void OnUpdateSurfaceSize(uikit::Size size);
    void LayoutSubviews() override;
    void TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void WillRotateTo(int orientation);
    void DidRotate();
    int ContentOrientation() const { return m_CurrentOrientation; }
    bool NeedsRecreateForLayout() const { return m_RecreateView; }

    // Rebuilds the main surface when anything it depends on changed.
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

private:
    uikit::Size m_SurfaceSize;
    int m_CurrentOrientation = 0;
    bool m_RecreateView = false;
};
