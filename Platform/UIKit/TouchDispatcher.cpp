/*
 * Turns a batch of raw inputs into updated touch objects, then splits them between views and tap
 * recognizers. Apply changes one record in m_Active per input, and Dispatch gathers the touches
 * that changed. Recognizer touches are taken out while their records still exist, finished records
 * are dropped, and only then do handlers run, views first and recognizers after. Because handlers
 * can change the view tree, a view is looked up in the window again before it is called.
 */
#include "Platform/UIKit/TouchDispatcher.h"

#include <algorithm>

#include "Platform/UIKit/ModalViews.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
namespace
{
// Looks the view up from the window down, so that a view already destroyed is never touched.
bool IsInHierarchy(const View& root, const View* view)
{
    // Addresses are compared before descending, and a null view matches nothing.
    if (&root == view)
        return true;
    for (const View* subview : root.GetSubviews())
        if (IsInHierarchy(*subview, view))
            return true;
    return false;
}

bool IsFinished(int phase) { return phase == kTouchPhaseEnded || phase == kTouchPhaseCancelled; }

void SendBatch(View& view, int phase, const TouchList& touches, const TouchEvent& event)
{
    switch (phase)
    {
    case kTouchPhaseBegan: view.TouchesBegan(touches, event); break;
    case kTouchPhaseMoved: view.TouchesMoved(touches, event); break;
    case kTouchPhaseEnded: view.TouchesEnded(touches, event); break;
    // Deliver passes only the four phases it loops over, so this branch stands for cancelled.
    default: view.TouchesCancelled(touches, event); break;
    }
}
}  // namespace

// The pointer refers into m_Active and is good only until that vector grows or is erased from.
TouchDispatcher::ActiveTouch* TouchDispatcher::Find(int64_t source)
{
    for (ActiveTouch& active : m_Active)
        if (active.source == source)
            return &active;
    return nullptr;
}

Touch* TouchDispatcher::Apply(const TouchInput& input, double timestamp, Window& window)
{
    // A down creates or replaces the source's record; any other phase needs a record that is still
    // live. Both paths then stamp the phase and time on the touch.
    ActiveTouch* active = Find(input.source);
    if (input.phase == kTouchPhaseBegan)
    {
        // A second down of the same source replaces the first, which then simply goes missing.
        if (active == nullptr)
        {
            // The limit applies only to new sources: one that already has a record may begin again
            // even when the list is full.
            if (m_Active.size() >= kMaxActiveTouches)
                return nullptr;
            m_Active.push_back(ActiveTouch());
            active = &m_Active.back();
            active->source = input.source;
        }
        // A fresh object gives the new contact its own identity and leaves the replaced touch
        // unchanged for anyone still sharing it.
        active->touch = std::make_shared<Touch>();
        active->start = input.location;
        Touch& touch = *active->touch;
        // Both locations are the same, so a touch that has just begun shows no movement.
        touch.SetLocations(input.location, input.location);
        touch.SetTapCount(m_Taps.Began(input.location, timestamp));
        touch.SetMouse(input.mouse);
        View* hit = window.IsHidden() ? nullptr : HitTestForTouch(window, input.location);
        touch.SetView(hit);
        // Decided once, at the down, and kept for the touch's life, wherever the finger moves
        // later.
        active->forRecognizer = hit != nullptr && FindTapTaker(*hit) != nullptr;
    }
    else
    {
        // A finished record stays in the list until the batch has been applied, so an end followed
        // by a move of the same source in one batch drops the move.
        if (active == nullptr || IsFinished(active->touch->GetPhase()))
            return nullptr;
        active->touch->MoveTo(input.location);
        // The counter gets the down point as well as the end point, so it can judge the whole
        // movement and not just the last step.
        if (IsFinished(input.phase))
            m_Taps.Ended(active->start, input.location, timestamp, active->touch->GetTapCount());
    }
    active->touch->SetPhase(input.phase);
    active->touch->SetTimestamp(timestamp);
    return active->touch.get();
}

void TouchDispatcher::Dispatch(const std::vector<TouchInput>& inputs, double timestamp, Window* window)
{
    if (window == nullptr)
    {
        m_Active.clear();
        return;
    }
    // Every touch starts the batch as stationary; Apply then overwrites the phase of those that
    // have an input.
    for (ActiveTouch& active : m_Active)
        active.touch->SetPhase(kTouchPhaseStationary);

    std::vector<std::shared_ptr<Touch>> changed;
    for (const TouchInput& input : inputs)
    {
        // Out-of-range phases are dropped here, and so is stationary, which is derived above and
        // not taken from the input.
        if (input.phase < kTouchPhaseBegan || input.phase > kTouchPhaseCancelled || input.phase == kTouchPhaseStationary)
            continue;
        Touch* touch = Apply(input, timestamp, *window);
        if (touch == nullptr)
            continue;
        ActiveTouch* active = Find(input.source);
        // Several inputs of one source give one entry with the final state. Moves from x = 10 to
        // 12 and then 15 are delivered once, with location 15 and previous location 12.
        if (std::find(changed.begin(), changed.end(), active->touch) == changed.end())
            changed.push_back(active->touch);
    }

    // Collected before finished records are forgotten, so the event also lists the touches that
    // end in this batch.
    TouchList all;
    for (const ActiveTouch& active : m_Active)
        all.push_back(active.touch.get());
    const TouchEvent event(timestamp, all);
    // Must come before ForgetFinished: the start point and the forRecognizer flag live in the
    // record, not in the touch.
    const std::vector<std::shared_ptr<Touch>> taps = TakeRecognizerTouches(changed);
    // Forgotten before delivery, so that a handler dispatching again sees only live touches;
    // changed keeps this batch's touches alive until it is delivered.
    ForgetFinished();
    Deliver(changed, event, *window);
    Recognize(taps, *window);
}

std::vector<std::shared_ptr<Touch>> TouchDispatcher::TakeRecognizerTouches(std::vector<std::shared_ptr<Touch>>& changed)
{
    std::vector<std::shared_ptr<Touch>> taps;
    std::vector<std::shared_ptr<Touch>> forViews;
    for (const std::shared_ptr<Touch>& touch : changed)
    {
        const ActiveTouch* active = nullptr;
        for (const ActiveTouch& candidate : m_Active)
            if (candidate.touch == touch)
                active = &candidate;
        // A touch whose record was replaced later in the same batch has no match and goes to the
        // views.
        if (active == nullptr || !active->forRecognizer)
        {
            forViews.push_back(touch);
            continue;
        }
        const Point end = touch->GetWindowLocation();
        const double dx = end.x - active->start.x;
        const double dy = end.y - active->start.y;
        // Squared lengths avoid a root, and the limit itself counts: an offset of (6, 8) gives 100
        // and is a tap, (8, 8) gives 128 and is not. Only the end point matters, not the path
        // taken.
        if (touch->GetPhase() == kTouchPhaseEnded && dx * dx + dy * dy <= kTapSlop * kTapSlop)
            taps.push_back(touch);
    }
    // The caller's list now holds just the views' touches, in their old order.
    changed.swap(forViews);
    return taps;
}

void TouchDispatcher::Recognize(const std::vector<std::shared_ptr<Touch>>& taps, Window& window)
{
    for (const std::shared_ptr<Touch>& touch : taps)
    {
        // The recognizer is looked up again: its view may have left the window, or it may have gone.
        View* view = touch->GetView();
        if (view == nullptr || !IsInHierarchy(window, view))
            continue;
        if (TapGestureRecognizer* taker = FindTapTaker(*view))
            taker->Recognize(touch->GetWindowLocation());
    }
}

void TouchDispatcher::Deliver(const std::vector<std::shared_ptr<Touch>>& changed, const TouchEvent& event,
                              Window& window)
{
    // A view that has left the window is cleared from the touch for good, so later batches do not
    // reach it even if it is added back.
    for (const std::shared_ptr<Touch>& touch : changed)
        if (touch->GetView() != nullptr && !IsInHierarchy(window, touch->GetView()))
            touch->SetView(nullptr);

    for (int phase : {kTouchPhaseBegan, kTouchPhaseMoved, kTouchPhaseEnded, kTouchPhaseCancelled})
    {
        // Views are collected first so that each gets one call per phase. Two fingers moving in
        // one view and a third in another make two calls, with batches of two and one.
        std::vector<View*> views;
        for (const std::shared_ptr<Touch>& touch : changed)
            if (touch->GetPhase() == phase && touch->GetView() != nullptr &&
                std::find(views.begin(), views.end(), touch->GetView()) == views.end())
                views.push_back(touch->GetView());
        for (View* view : views)
        {
            TouchList batch;
            for (const std::shared_ptr<Touch>& touch : changed)
                if (touch->GetPhase() == phase && touch->GetView() == view)
                    batch.push_back(touch.get());
            // An earlier handler may have taken the view out of the window.
            if (IsInHierarchy(window, view))
                SendBatch(*view, phase, batch, event);
        }
    }
}

void TouchDispatcher::ForgetFinished()
{
    // Keeps the remaining records in order, which is also the order of touches in the next event.
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                  [](const ActiveTouch& active) { return IsFinished(active.touch->GetPhase()); }),
                   m_Active.end());
}
}  // namespace uikit
