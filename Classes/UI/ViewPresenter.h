#pragma once
// Draws each display's view tree over the engine's frame just before the
// frame is presented, on the display's OpenGL ES context: into the framebuffer
// the engine rendered into, before the resolve, the screenshot and the
// present read it, so the window, PNG frames, digests and screenshots all
// hold the views. With a render thread the tree is gathered on the main
// thread before each frame and drawn on the render thread at its present.
// While the engine is paused, its last frame is kept and the views are drawn
// over it again at each repaint: kept as an engine frame is presented while
// the engine is paused, else rendered once more for the first repaint. Under Metal the views are drawn over
// the drawable after its commands were replayed on OpenGL ES (a screenshot
// is read then), and a paused repaint shows the layer's last drawable again
// under them. With no view showing, nothing is done on GL and nothing is
// allocated. The views' own motion (a caret, a spinner) follows the run
// loop's clock, as the media and the page timers do. The alerts and sheets on
// screen are shown as views in front of the main display's window
// (ModalPanelView).

#include <cstdint>
#include <memory>

class DisplayConnection;
class ModalPanelView;
namespace mtl
{
class MetalLayer;
}

namespace viewpresenter_detail
{
struct DisplayViews;
enum class Backdrop;
}

class ViewPresenter
{
public:
    static ViewPresenter& Instance();
    ViewPresenter();
    ~ViewPresenter();
    ViewPresenter(const ViewPresenter&) = delete;
    ViewPresenter& operator=(const ViewPresenter&) = delete;

    // Off: nothing is gathered or drawn (the frame as it was before views were drawn).
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }

    // Main thread, before a frame that a render thread draws: gathers every display's views.
    void GatherForRenderThread();
    // Main thread, as the engine is about to draw a frame: whether the views over every display
    // hide all of it (SceneCover.h), so that it need not be drawn. Without a render thread only
    // views that showed over the last frame are looked at: a covering view's first frame is drawn.
    bool HidesEngineFrame();
    // Just before the display presents (the thread that presents).
    void DrawBeforePresent(DisplayConnection& display);
    // Under Metal, as the display presents (main thread): its views, for the device to draw over
    // the drawable once the frame's commands have run on OpenGL ES.
    void GatherForMetal(DisplayConnection& display);
    // Under Metal, after GatherForMetal: whether the frame's screenshot is taken once the views
    // are drawn over the layer's drawable (then the device's copy of the frame is not read).
    bool TakesScreenshotOf(const mtl::MetalLayer* layer) const;
    // The engine is paused: when views show over it (or have just gone), the kept frame (or the
    // engine's frame rendered again when none is kept) and the views are drawn and the main display
    // presents; false when nothing was presented.
    bool RepaintPausedFrame();
    // Main thread, before each frame: the alert or sheet on screen gets its views in front of the
    // main display's window (or they leave it).
    void FollowPanels();
    // The views of the alert or sheet on screen (null before the first frame).
    const ModalPanelView* GetPanels() const;
    // The back key went down: the alert or sheet shown takes it (its cancel button); false when none shows.
    bool PressBack();
    // The display goes: its GL objects are deleted (its context current here).
    void ForgetDisplay(DisplayConnection& display);

    // Seconds of the clock the views' own motion follows (the caret, the spinner): the run loop's
    // as it was when the views were last gathered.
    double GetClock() const { return m_Clock; }

private:
    viewpresenter_detail::DisplayViews& ViewsOf(DisplayConnection& display);
    void Gather(DisplayConnection& display, viewpresenter_detail::DisplayViews& views);
    bool HidesFrameOf(DisplayConnection& display);
    void HandOverToRenderThread();
    // False when nothing shows over the display's drawable, nor did in the frame before.
    bool HandOverToMetal(DisplayConnection& display);
    void DrawOverMetalDrawable(mtl::MetalLayer& layer, unsigned framebuffer, int width, int height);
    void ReadClock();
    // Main thread: what the present to come does with the engine's frame under the views.
    viewpresenter_detail::Backdrop BackdropOfThisPresent() const;
    bool PresentEngineFrameUnderViews();

    bool m_Enabled = true;
    double m_Clock = 0.0;
    struct Displays;
    std::unique_ptr<Displays> m_Displays;
};
