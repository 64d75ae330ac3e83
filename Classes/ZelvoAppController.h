#pragma once
// The application delegate around the engine. Launching starts the engine
// without graphics, chooses the rendering interface, makes the main window and
// view and the view hierarchy; the first activation schedules the second
// phase on a later run-loop turn (graphics, the first level, the game's
// interface, the display link, focus). Life-cycle events become focus and
// pause changes in a fixed order: focus is lost before the pause and gained
// after it ends. Rendering (interface choice, display link, frames, present)
// and view handling (hierarchy, orientation) are its other two parts.

#include <memory>

#include "Platform/UIKit/Application.h"

namespace gles
{
class Context;
}
namespace uikit
{
class DisplayLink;
class View;
class ViewController;
class Window;
}  // namespace uikit

class DisplayConnection;
class EngineCalls;
class RenderPluginDelegate;
class ZelvoView;
struct ZelvoFrameStats;

class ZelvoAppController : public uikit::ApplicationDelegate
{
public:
    explicit ZelvoAppController(EngineCalls& engine);
    ~ZelvoAppController() override;
    ZelvoAppController(const ZelvoAppController&) = delete;
    ZelvoAppController& operator=(const ZelvoAppController&) = delete;

    // ---- life cycle ----
    bool DidFinishLaunching(uikit::Application& application) override;
    void DidBecomeActive(uikit::Application& application) override;
    void WillResignActive(uikit::Application& application) override;
    void WillEnterForeground(uikit::Application& application) override;
    void DidEnterBackground(uikit::Application& application) override;
    void DidReceiveMemoryWarning(uikit::Application& application) override;
    void WillTerminate(uikit::Application& application) override;
    void DidChangeSystemKey(uikit::Application& application, uikit::SystemKey key, bool pressed) override;
    void StartZelvo();
    // Hooks for subclasses.
    virtual void PreStartZelvo() {}
    virtual void ShouldAttachRenderDelegate() {}
    // Every interface orientation; the view controllers narrow it.
    int SupportedInterfaceOrientationsForWindow() const { return 30; }

    // ---- properties ----
    uikit::Window* GetWindow() const { return m_Window; }
    // A window handed in from outside is never kept.
    void SetWindow(uikit::Window*) {}
    ZelvoView* GetZelvoView() const { return m_ZelvoView.get(); }
    uikit::DisplayLink* GetZelvoDisplayLink() const { return m_DisplayLink.get(); }
    uikit::View* GetRootView() const { return m_RootView; }
    uikit::ViewController* GetRootViewController() const { return m_RootController.get(); }
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    RenderPluginDelegate* GetRenderDelegate() const;
    void SetRenderDelegate(RenderPluginDelegate* delegate);
    bool IsPaused() const;
    void SetPaused(bool paused);
    EngineCalls& GetEngine() const { return m_Engine; }
    gles::Context* GetSelectionContext() const { return m_SelectionContext.get(); }
    // True once the engine quit at scripts' request.
    bool HasEngineQuit() const { return m_EngineQuit; }

    // ---- rendering ----
    void SelectRenderingAPI();
    int GetRenderingAPI() const;
    bool InitMetalAPI();
    bool InitGLESContextAPI(int api);
    void CallbackGfxInited();
    void CreateDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void RepaintFrame(bool forced);
    void CallbackPresent(const ZelvoFrameStats* stats);
    void CallbackFramerateChange(int rate);

    // ---- view handling ----
    virtual std::unique_ptr<ZelvoView> InitZelvoViewImpl();
    ZelvoView* InitZelvoView();
    virtual void CreateViewHierarchyImpl();
    std::unique_ptr<uikit::ViewController> CreateAutorotatingZelvoViewController();
    std::unique_ptr<uikit::ViewController> CreateZelvoViewControllerForOrientation(int orientation);
    std::unique_ptr<uikit::ViewController> CreateRootViewController();
    void CreateViewHierarchy();
    void ShowGameUI();
    void ReleaseViewHierarchy();
    void OrientZelvo(int orientation);
    void UpdateOrientationFromController(uikit::ViewController* controller);
    void CheckOrientationRequest();
    void OnForcedOrientation(int orientation);
    void TransitionToViewController(std::unique_ptr<uikit::ViewController> controller);

private:
    EngineCalls& m_Engine;
    std::unique_ptr<ZelvoView> m_ZelvoView;
    std::unique_ptr<uikit::DisplayLink> m_DisplayLink;
    uikit::Window* m_Window = nullptr;
    // The back key's press went to an alert or sheet: its release does too.
    bool m_BackKeyTaken = false;
    uikit::View* m_RootView = nullptr;
    std::unique_ptr<uikit::ViewController> m_RootController;
    DisplayConnection* m_MainDisplay = nullptr;
    std::unique_ptr<gles::Context> m_SelectionContext;
    bool m_EngineQuit = false;
};

// The application's delegate, or null.
ZelvoAppController* GetAppController();

// For plug-ins and the other shell parts (each reads the application's delegate).
void PostMainViewNotification(const char* name);
uikit::ViewController* GetRootViewController();
ZelvoView* GetMainView();
uikit::View* GetRootView();
int ZelvoCurrentOrientation();
