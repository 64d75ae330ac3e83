#pragma once
// Appends the quads of one view to a scene: rectangles given in the view's
// points become pixels of the framebuffer, with the opacity and the clipping
// of the views around it. Quads that nothing of shows are left out.

#include "Classes/UI/ViewPictures.h"
#include "Classes/UI/ViewScene.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"

// Where a view lands and what the views around it do to it, in window points.
struct ViewPlacement
{
    uikit::Point origin;
    double opacity = 1.0;
    bool clipped = false;
    uikit::Rect clip;
    bool roundClipped = false;
    uikit::Rect roundClip;
    double roundClipRadius = 0.0;
};

class SceneWriter
{
public:
    // The window's points are scaled to a framebuffer of the scene's size.
    SceneWriter(ViewScene& scene, uikit::Size windowSize);

    void SetPlacement(const ViewPlacement& placement) { m_Placement = placement; }
    const ViewPlacement& GetPlacement() const { return m_Placement; }
    // Pixels per point (the pictures' scale).
    double GetScale() const { return m_ScaleY; }
    // The part of a rectangle of the view that can show (inside the clip and the window), in the
    // view's points; empty when none does.
    uikit::Rect VisiblePart(uikit::Rect rect) const;
    // The rectangle grown to whole pixels of the framebuffer, so that a picture of it lands on them.
    uikit::Rect SnappedToPixels(uikit::Rect rect) const;

    // Everything written so far goes (it lies under the engine's frame).
    void DropAll() { m_Scene.quads.clear(); }

    void Fill(uikit::Rect rect, double radius, uikit::Color color);
    void Border(uikit::Rect rect, double radius, double width, uikit::Color color);
    // The picture's uv rectangle lands on pictureRect; only what lies inside shape shows. The
    // opacity multiplies the placement's.
    void Picture(uikit::Rect shape, double radius, uikit::Rect pictureRect, SceneRect uv, const VersionedPicture& picture,
                 double opacity = 1.0);

private:
    SceneRect ToPixels(uikit::Rect rect) const;
    // False when nothing of the quad's shape shows.
    bool Place(SceneQuad& quad) const;

    ViewScene& m_Scene;
    double m_ScaleX;
    double m_ScaleY;
    ViewPlacement m_Placement;
};

// The intersection; width and height 0 when they do not meet.
uikit::Rect IntersectRects(uikit::Rect a, uikit::Rect b);
// The placement with its clip cut to a rectangle of the view's own (in its points).
ViewPlacement ClippedToRect(const ViewPlacement& placement, uikit::Rect rect);
