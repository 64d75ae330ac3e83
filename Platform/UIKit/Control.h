#pragma once
// A view that turns touches into actions: targets registered per event run in
// registration order when the event is sent. Disabled controls send nothing.
// A touch that begins on an enabled control belongs to it: the control is
// highlighted while the finger is over it, lifting the finger over it sends
// touch-up-inside, and its touches go no further up the tree. A disabled
// control passes its touches on.

#include <functional>
#include <vector>

#include "Platform/UIKit/View.h"

namespace uikit
{
enum ControlEvent
{
    kControlEventTouchUpInside = 1 << 6,
    kControlEventEditingDidBegin = 1 << 16,
    kControlEventEditingChanged = 1 << 17,
    kControlEventEditingDidEnd = 1 << 18,
};

enum ControlState
{
    kControlStateNormal = 0,
    kControlStateHighlighted = 1,
    kControlStateDisabled = 2,
    kControlStateSelected = 4,
};

class Control : public View
{
public:
    typedef std::function<void()> Action;

    explicit Control(Rect frame = Rect()) : View(frame) {}

    // Events is a mask of ControlEvent bits.
    void AddTarget(int events, Action action);
    void RemoveAllTargets() { m_Targets.clear(); }
    size_t GetTargetCount(int event) const;
    void SendActions(int event);

    bool IsEnabled() const { return m_Enabled; }
    virtual void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsHighlighted() const { return m_Highlighted; }
    void SetHighlighted(bool highlighted) { m_Highlighted = highlighted; }
    // Disabled, else highlighted, else normal.
    int GetState() const;

    void TouchesBegan(const TouchList& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchList& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchList& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchList& touches, const TouchEvent& event) override;

protected:
    // Whether any of the touches lies over the control.
    bool IsOver(const TouchList& touches) const;

private:

    struct Target
    {
        int events;
        Action action;
    };
    std::vector<Target> m_Targets;
    bool m_Enabled = true;
    bool m_Highlighted = false;
};
}  // namespace uikit
