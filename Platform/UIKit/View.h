#pragma once
// A rectangle of the interface: a frame in its superview's points, subviews,
// a scale from points to pixels and a layer that shows its content. When its
// size changes, subviews that stretch with it (autoresizing mask) follow and
// LayoutSubviews runs. Touch batches go to the view a touch began in; a view
// that does not handle them passes them on to its superview, up to the first
// modal view, which keeps them (ModalViews.h).

#include <memory>
#include <utility>
#include <vector>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Layer.h"
#include "Platform/UIKit/Touch.h"

namespace uikit
{
class Image;
class TapGestureRecognizer;
class Window;

enum AutoresizingMask
{
    kAutoresizingNone = 0,
    kAutoresizingFlexibleWidth = 2,
    kAutoresizingFlexibleHeight = 16,
};

class View
{
public:
    explicit View(Rect frame = Rect());
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect GetFrame() const { return m_Frame; }
    Rect GetBounds() const { return Rect{0.0, 0.0, m_Frame.width, m_Frame.height}; }
    void SetFrame(Rect frame);

    double GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(double scale) { m_ContentScaleFactor = scale > 0.0 ? scale : 1.0; }
    int GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    // A hidden view shows nothing; windows start hidden.
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    // A view that takes no touches passes them to the view behind it, and so
    // do its subviews.
    bool IsUserInteractionEnabled() const { return m_UserInteraction; }
    void SetUserInteractionEnabled(bool enabled) { m_UserInteraction = enabled; }
    double GetAlpha() const { return m_Alpha; }
    void SetAlpha(double alpha) { m_Alpha = alpha; }
    Color GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(Color color) { m_BackgroundColor = color; }
    // A colour made of an image: the image tiled from the view's top left in place of the
    // background colour; null for the colour.
    const std::shared_ptr<const Image>& GetBackgroundPattern() const { return m_BackgroundPattern; }
    void SetBackgroundPattern(std::shared_ptr<const Image> pattern) { m_BackgroundPattern = std::move(pattern); }
    // While a modal view shows, every touch of its window that lands behind it goes to it, inside
    // its bounds or not, and it passes none on to its superview; views in front of it keep theirs.
    bool IsModal() const { return m_Modal; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool GetClipsToBounds() const { return m_ClipsToBounds; }
    void SetClipsToBounds(bool clips) { m_ClipsToBounds = clips; }
    // A point of this view in the coordinates of another view of the same
    // tree (null: the root of the tree).
    Point ConvertPoint(Point point, const View* to) const;
    // The center of the frame, in the superview's coordinates.
    Point GetCenter() const { return Point{m_Frame.x + m_Frame.width / 2.0, m_Frame.y + m_Frame.height / 2.0}; }
    void SetCenter(Point center);

    // Not owned; removed before they go away.
    void AddGestureRecognizer(TapGestureRecognizer* recognizer);
    void RemoveGestureRecognizer(TapGestureRecognizer* recognizer);
    const std::vector<TapGestureRecognizer*>& GetGestureRecognizers() const { return m_Recognizers; }

    // Made on first use by the view's layer factory.
    Layer& GetLayer();
    // The factory of this view's layer; the plain layer by default.
    virtual LayerFactory GetLayerFactory() const;

    // Not owned; a view has at most one superview.
    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }
    // The window the view is in, or null.
    virtual Window* GetWindow() const;

    virtual void LayoutSubviews() {}

    // The frontmost view under the point (in this view's coordinates): a
    // subview's, else this view when the point is inside its bounds, else null.
    // Hidden views, views faded below kHitTestMinimumAlpha and views that take
    // no touches are passed over. A view may hand the touch to another view of
    // its own.
    static constexpr double kHitTestMinimumAlpha = 0.01;
    virtual View* HitTest(Point point);
    // Whether the view is this one or lies below it.
    bool IsDescendantOf(const View* ancestor) const;

    // One call per batch; each passes the batch on to the superview (a modal view keeps it).
    virtual void TouchesBegan(const TouchList& touches, const TouchEvent& event);
    virtual void TouchesMoved(const TouchList& touches, const TouchEvent& event);
    virtual void TouchesEnded(const TouchList& touches, const TouchEvent& event);
    virtual void TouchesCancelled(const TouchList& touches, const TouchEvent& event);
    // The mouse wheel turned over the view, in notches (y away from the user); a view that does
    // not scroll passes it on to its superview (a modal view keeps it).
    virtual void ScrollWheel(double dx, double dy);

    // Whether changes are animated (a process-wide switch).
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();

private:
    Rect m_Frame;
    double m_ContentScaleFactor = 1.0;
    int m_AutoresizingMask = kAutoresizingNone;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_Hidden = false;
    bool m_UserInteraction = true;
    bool m_ClipsToBounds = false;
    bool m_Modal = false;
    double m_Alpha = 1.0;
    Color m_BackgroundColor = Color::Clear();
    std::shared_ptr<const Image> m_BackgroundPattern;
    std::vector<TapGestureRecognizer*> m_Recognizers;
    std::unique_ptr<Layer> m_Layer;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
};
}  // namespace uikit
