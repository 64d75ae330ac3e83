#pragma once
// A one-finger tap on a view. A tap goes to the recognizers of the view it
// lands on and of that view's superviews, deepest first; the first whose
// receive check agrees takes it and runs its action, also from a control
// (whose own action then does not run: a receive check that refuses controls
// leaves them their taps). Without a taker the touched view gets the
// touches, and a control under the finger its touch-up-inside.

#include <functional>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

class TapGestureRecognizer
{
public:
    typedef std::function<void(TapGestureRecognizer&)> Action;
    // Answers whether the recognizer may take a tap on the touched view.
    typedef std::function<bool(TapGestureRecognizer&, View& touched)> ReceiveCheck;

    explicit TapGestureRecognizer(Action action) : m_Action(std::move(action)) {}
    ~TapGestureRecognizer();
    TapGestureRecognizer(const TapGestureRecognizer&) = delete;
    TapGestureRecognizer& operator=(const TapGestureRecognizer&) = delete;

    void SetReceiveCheck(ReceiveCheck check) { m_Check = std::move(check); }
    bool ShouldReceive(View& touched) { return !m_Check || m_Check(*this, touched); }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // Set when added to a view.
    View* GetView() const { return m_View; }
    void AttachTo(View* view);
    // The last tap's location in a view's coordinates.
    Point LocationInView(const View* view) const;

    void Recognize(Point windowLocation);

private:
    Action m_Action;
    ReceiveCheck m_Check;
    View* m_View = nullptr;
    bool m_Enabled = true;
    Point m_Location;
};

// The recognizer that takes a tap on the view: its own or a superview's up to the first modal
// view, deepest first; null for none.
TapGestureRecognizer* FindTapTaker(View& touched);

// A complete tap at a point of the root view: recognizers, else the touched
// view's touches and a control's touch-up-inside. The point is in the root's
// coordinates; false when the tap hit nothing.
bool DeliverTap(View& root, Point point);
}  // namespace uikit
