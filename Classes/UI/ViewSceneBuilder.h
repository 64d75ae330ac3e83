#pragma once
// Gathers what a window's views show into a scene, in tree order: hidden
// views and views of no opacity are passed over with their subviews; each
// other view gives its background, its layer's contents (or a control's own
// look), its subviews, then its border, with the opacity multiplying down the
// tree and the clipping views cutting what lies inside them (to their rounded
// corners, too). What lies under the engine's view is its frame, so nothing
// before it in the tree is drawn, nor the view itself. A tree deeper than
// kMaxDepth is cut there. Main thread.

#include "Classes/UI/ViewPictures.h"
#include "Classes/UI/ViewScene.h"

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class TextField;
class View;
class Window;
}  // namespace uikit
class SceneWriter;
struct ViewPlacement;

class ViewSceneBuilder
{
public:
    static constexpr int kMaxDepth = 1000;

    // The scene for a framebuffer of width x height pixels covering the window. Time is the
    // player's clock in seconds (what turns and blinks follows it).
    void Build(uikit::Window& window, const uikit::View* engineView, int width, int height, double time,
               ViewScene& scene);
    // Lets every picture go (the views are gone, or nothing shows).
    void Forget() { m_Pictures = ViewPictures(); }
    const ViewPictures& GetPictures() const { return m_Pictures; }

private:
    void Visit(uikit::View& view, const ViewPlacement& outer, int depth, SceneWriter& writer);
    void VisitAt(uikit::View& view, const ViewPlacement& outer, uikit::Point origin, int depth, SceneWriter& writer);
    void VisitRightView(uikit::TextField& field, const ViewPlacement& inner, int depth, SceneWriter& writer);
    void DrawOwn(uikit::View& view, SceneWriter& writer);

    const uikit::View* m_EngineView = nullptr;
    double m_Time = 0.0;
    ViewPictures m_Pictures;
};
