#pragma once
// The one canvas manager: the ordered list of canvases drawn on their own (roots and nested
// canvases that override sorting) and, per canvas, the renderers whose changes wait to be copied
// into its elements. It also holds the module's six frame steps. Main thread.

#include <map>
#include <set>
#include <vector>

class Canvas;
class CanvasRenderer;

class CanvasManager
{
public:
    // Created when the Canvas class is initialised (installing the frame hooks), destroyed at its
    // clean-up (clearing them).
    static void Create();
    static void Destroy();

    // Overlay canvases go before the first canvas of a greater sorting order; others at the end.
    void AddRootCanvas(Canvas& canvas);
    // Also drops the canvas's dirty renderers.
    void RemoveRootCanvas(Canvas& canvas);
    // Each render mode among itself, in the positions that mode holds: overlay canvases by sorting
    // order, camera canvases by falling plane distance, world-space canvases as they are. The sort
    // never leaves the list, whatever the order answers.
    void SortRootCanvases();
    // The canvas's index in the list, the list's size when absent.
    int GetRenderOrder(const Canvas& canvas) const;
    const std::vector<Canvas*>& GetRootCanvases() const { return m_RootCanvases; }

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    // Copies each waiting renderer into its elements, then empties the canvas's set.
    void SyncDirtyRenderers(Canvas* canvas);
    // A renderer being destroyed leaves every set.
    void ForgetRenderer(CanvasRenderer& renderer);
    // A canvas being destroyed: no list or map keeps it.
    void ForgetCanvas(Canvas& canvas);
    size_t GetDirtyRendererCount(Canvas* canvas) const;

    // ---- the frame ----
    void UpdateRootCanvasRects();
    void PlaceCameraCanvases();
    void SendWillRenderCanvases();
    void SubmitWorldSpaceCanvases();
    void SubmitCameraCanvases();
    void DrawOverlayCanvases();

private:
    std::vector<Canvas*> m_RootCanvases;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
};

// Null outside the canvas class's lifetime.
CanvasManager* GetCanvasManagerPtr();
