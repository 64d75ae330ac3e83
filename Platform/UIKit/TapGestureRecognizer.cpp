/*
 * Finds who takes a tap and delivers it. DeliverTap hit-tests the tree, then tries the recognizers
 * from the hit view upwards, then the hit control's action, and last sends a made-up touch to the
 * view.
 */
#include "Platform/UIKit/TapGestureRecognizer.h"

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/ModalViews.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"

namespace uikit
{
// The view keeps a plain pointer to the recognizer, so it has to be removed before the recognizer
// is gone.
TapGestureRecognizer::~TapGestureRecognizer()
{
    if (m_View != nullptr)
        m_View->RemoveGestureRecognizer(this);
}

// Leaves the former view first, so the recognizer sits on one view at a time; null only detaches.
void TapGestureRecognizer::AttachTo(View* view)
{
    if (m_View != nullptr)
        m_View->RemoveGestureRecognizer(this);
    m_View = view;
    if (view != nullptr)
        view->AddGestureRecognizer(this);
}

Point TapGestureRecognizer::LocationInView(const View* view) const
{
    // The location is kept in the tree root's coordinates.
    const View* root = view;
    while (root != nullptr && root->GetSuperview() != nullptr)
        root = root->GetSuperview();
    return root != nullptr ? root->ConvertPoint(m_Location, view) : m_Location;
}

void TapGestureRecognizer::Recognize(Point rootLocation)
{
    m_Location = rootLocation;
    if (m_Action)
        m_Action(*this);
}

TapGestureRecognizer* FindTapTaker(View& hit)
{
    for (View* view = &hit; view != nullptr; view = view->GetSuperview())
    {
        for (TapGestureRecognizer* recognizer : view->GetGestureRecognizers())
            if (recognizer->IsEnabled() && recognizer->ShouldReceive(hit))
                return recognizer;
        // Nothing behind a modal view hears its taps.
        if (view->IsModal())
            break;
    }
    return nullptr;
}

bool DeliverTap(View& root, Point point)
{
    View* hit = HitTestForTouch(root, point);
    if (hit == nullptr)
        return false;
    Point rootPoint = root.ConvertPoint(point, nullptr);
    if (TapGestureRecognizer* taker = FindTapTaker(*hit))
    {
        taker->Recognize(rootPoint);
        return true;
    }
    // Only the hit view itself is tried as a control, not its superviews.
    if (auto* control = dynamic_cast<Control*>(hit))
    {
        control->SendActions(kControlEventTouchUpInside);
        return true;
    }
    // The touch lives on the stack and is gone once this returns, so views must not keep its
    // pointer.
    Touch touch;
    touch.SetView(hit);
    touch.SetTapCount(1);
    touch.SetLocations(rootPoint, rootPoint);
    const TouchList touches{&touch};
    hit->TouchesBegan(touches, TouchEvent(0.0, touches));
    touch.SetPhase(kTouchPhaseEnded);
    hit->TouchesEnded(touches, TouchEvent(0.0, touches));
    return true;
}
}  // namespace uikit
