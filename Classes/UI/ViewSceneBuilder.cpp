/*
 * Turns a window's view tree into a list of scene quads by walking it depth first, parents before
 * children. Build resets the scene and starts at the window; Visit finds where a view sits, and
 * VisitAt decides whether it shows, draws it and goes on to its subviews. Position, opacity and
 * clipping travel down in a ViewPlacement that is copied at each level, so a subview cannot
 * disturb its siblings. The SceneWriter, by contrast, is shared by the whole walk and has to be
 * given the right placement before it is written to.
 */
#include "Classes/UI/ViewSceneBuilder.h"

#include <algorithm>
#include <vector>

#include "Classes/UI/ControlPainter.h"
#include "Classes/UI/SceneWriter.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"

namespace viewscenebuilder_detail
{
// Below this the view shows nothing (and its subviews neither).
constexpr double kInvisible = 1.0 / 512.0;

// The placement of a view inside the one around it (origin given, else its frame's).
ViewPlacement Inside(const uikit::View& view, const ViewPlacement& outer, uikit::Point origin)
{
    // The copy carries the outer clip and round clip along; the view replaces just the origin and
    // the opacity. Alpha 0.5 inside opacity 0.5 gives 0.25.
    ViewPlacement placement = outer;
    placement.origin = uikit::Point{outer.origin.x + origin.x, outer.origin.y + origin.y};
    placement.opacity = outer.opacity * std::clamp(view.GetAlpha(), 0.0, 1.0);
    return placement;
}

// What the view's clipping does to its subviews.
ViewPlacement ClippedBy(uikit::View& view, const ViewPlacement& placement)
{
    if (!view.GetClipsToBounds())
        return placement;
    const uikit::Rect bounds = view.GetBounds();
    ViewPlacement inner = ClippedToRect(placement, uikit::Rect{0.0, 0.0, bounds.width, bounds.height});
    const double radius = view.GetLayer().GetCornerRadius();
    if (radius > 0.0)
    {
        // One rounded clip is carried, so this one takes the place of one from further out; with
        // radius 0 the outer one stays. It includes the view's origin, while the rectangle passed
        // above starts at the view's own 0, 0.
        inner.roundClipped = true;
        inner.roundClip = uikit::Rect{placement.origin.x, placement.origin.y, std::max(0.0, bounds.width),
                                      std::max(0.0, bounds.height)};
        inner.roundClipRadius = radius;
    }
    return inner;
}

// Two nested views of alpha 0.04 come to 0.0016, under 1/512 (about 0.00195), and are skipped. An
// empty clip rectangle counts only while clipped is set.
bool ShowsNothing(const ViewPlacement& placement)
{
    return placement.opacity < kInvisible || (placement.clipped && (placement.clip.width <= 0.0 || placement.clip.height <= 0.0));
}
}  // namespace viewscenebuilder_detail

using namespace viewscenebuilder_detail;

void ViewSceneBuilder::Build(uikit::Window& window, const uikit::View* engineView, int width, int height,
                             double time, ViewScene& scene)
{
    scene.Clear();
    scene.width = std::max(0, width);
    scene.height = std::max(0, height);
    m_EngineView = engineView;
    m_Time = time;
    // BeginFrame and EndFrame run even for a hidden window or an empty framebuffer, so m_Pictures
    // sees such a frame too, with no picture asked for.
    m_Pictures.BeginFrame();
    if (!window.IsHidden() && scene.width > 0 && scene.height > 0)
    {
        SceneWriter writer(scene, window.GetBounds().GetSize());
        ViewPlacement outer;
        Visit(window, outer, 0, writer);
    }
    m_Pictures.EndFrame();
}

void ViewSceneBuilder::Visit(uikit::View& view, const ViewPlacement& outer, int depth, SceneWriter& writer)
{
    // The window is the tree's origin: its own frame places it on the screen, not in itself.
    const uikit::Rect frame = view.GetSuperview() != nullptr ? view.GetFrame() : uikit::Rect();
    VisitAt(view, outer, uikit::Point{frame.x, frame.y}, depth, writer);
}

void ViewSceneBuilder::VisitAt(uikit::View& view, const ViewPlacement& outer, uikit::Point origin, int depth,
                               SceneWriter& writer)
{
    // The window is at depth 0, so views at depth 1000 are still drawn and those at 1001 are not,
    // which bounds the recursion.
    if (view.IsHidden() || depth > kMaxDepth)
        return;
    const ViewPlacement placement = Inside(view, outer, origin);
    if (ShowsNothing(placement))
        return;
    writer.SetPlacement(placement);
    const bool engine = &view == m_EngineView;
    // The engine's frame covers everything drawn before it, and is its own picture.
    if (engine)
        writer.DropAll();
    else
        DrawOwn(view, writer);
    // A view's own clipping reaches its subviews but not its background or border, which are
    // written with placement rather than inner.
    const ViewPlacement inner = ClippedBy(view, placement);
    if (!ShowsNothing(inner))
    {
        // By index, without a copy: drawing changes no tree, and a frame with nothing to draw allocates nothing.
        const std::vector<uikit::View*>& subviews = view.GetSubviews();
        for (size_t i = 0; i < subviews.size(); ++i)
            Visit(*subviews[i], inner, depth + 1, writer);
        if (auto* field = dynamic_cast<uikit::TextField*>(&view))
            VisitRightView(*field, inner, depth + 1, writer);
    }
    if (engine)
        return;
    // The subviews left their own placements in the writer; without this the border would be drawn
    // with the last one's.
    writer.SetPlacement(placement);
    const uikit::Layer& layer = view.GetLayer();
    writer.Border(view.GetBounds(), layer.GetCornerRadius(), layer.GetBorderWidth(), layer.GetBorderColor());
}

void ViewSceneBuilder::VisitRightView(uikit::TextField& field, const ViewPlacement& inner, int depth,
                                      SceneWriter& writer)
{
    uikit::View* right = field.GetRightView();
    // A field that is its own right view would otherwise be visited again and again down to the
    // depth limit.
    if (right == nullptr || field.GetRightViewMode() != uikit::kTextFieldViewModeAlways || right == &field)
        return;
    // Not a subview: it sits at the field's right end, centred on its height.
    const uikit::Rect bounds = field.GetBounds();
    const uikit::Size size = right->GetFrame().GetSize();
    // In a field of 200 by 40 a right view of 20 by 20 gets the origin 180, 10; the x and y of its
    // own frame are not used.
    VisitAt(*right, inner, uikit::Point{bounds.width - size.width, (bounds.height - size.height) / 2.0}, depth, writer);
}

void ViewSceneBuilder::DrawOwn(uikit::View& view, SceneWriter& writer)
{
    uikit::Layer& layer = view.GetLayer();
    const uikit::Rect bounds = view.GetBounds();
    if (view.GetBackgroundPattern() != nullptr)
        PaintBackgroundPattern(view, writer, m_Pictures);
    else
        writer.Fill(bounds, layer.GetCornerRadius(), view.GetBackgroundColor());
    // When PaintControl returns true the layer's contents are neither updated nor drawn.
    if (PaintControl(view, writer, m_Pictures, m_Time))
        return;
    layer.UpdateContents();
    const std::shared_ptr<const uikit::LayerImage>& contents = layer.GetContents();
    if (contents == nullptr)
        return;
    const VersionedPicture picture = m_Pictures.Contents(view, contents, layer.GetContentsVersion());
    // The contents are rounded only when the view clips, whereas the background colour takes the
    // corner radius either way.
    PaintPicture(bounds, view.GetClipsToBounds() ? layer.GetCornerRadius() : 0.0, layer.GetContentsGravity(), picture,
                 writer);
}
