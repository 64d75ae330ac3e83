#pragma once
// Draws each display's view tree over the engine's frame just before the
// frame is presented, on the display's OpenGL ES context: into the framebuffer
// the engine rendered into, before the resolve, the screenshot and the
// present read it, so the window, PNG frames, digests and screenshots all
// hold the views. With a render thread the tree is gathered on the main
// thread before each frame and drawn on the render thread at its present.
// While the engine is paused, the last engine frame is kept and the views are
// drawn over it again at each repaint. With no view showing, nothing is done
// on GL and nothing is allocated.

#include <cstdint>
#include <memory>

class DisplayConnection;

namespace viewpresenter_detail
{
struct DisplayViews;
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
    // Just before the display presents (the thread that presents).
    void DrawBeforePresent(DisplayConnection& display);
    // The engine is paused: when views show over it, the kept frame and the views are drawn and
    // the main display presents; false when nothing was presented.
    bool RepaintPausedFrame();
    // The display goes: its GL objects are deleted (its context current here).
    void ForgetDisplay(DisplayConnection& display);

    // Seconds of the clock the views' own motion follows (the caret, the spinner).
    double GetClock() const { return m_Clock; }

private:
    viewpresenter_detail::DisplayViews& ViewsOf(DisplayConnection& display);
    void Gather(DisplayConnection& display, viewpresenter_detail::DisplayViews& views);
    void HandOverToRenderThread();
    void AdvanceClock();

    bool m_Enabled = true;
    double m_Clock = 0.0;
    struct Displays;
    std::unique_ptr<Displays> m_Displays;
};
