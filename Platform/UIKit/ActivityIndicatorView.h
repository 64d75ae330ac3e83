#pragma once
// A spinner that shows work under way. While it is stopped it is hidden,
// unless told to stay. Nothing turns here: the presenter reads whether it
// animates.

#include "Platform/UIKit/View.h"

namespace uikit
{
enum ActivityIndicatorStyle
{
    kActivityIndicatorStyleWhiteLarge = 0,
    kActivityIndicatorStyleWhite = 1,
    kActivityIndicatorStyleGray = 2,
};

class ActivityIndicatorView : public View
{
public:
    explicit ActivityIndicatorView(int style);

    int GetStyle() const { return m_Style; }
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return m_Animating; }
    bool GetHidesWhenStopped() const { return m_HidesWhenStopped; }
    void SetHidesWhenStopped(bool hides);

private:
    int m_Style;
    bool m_Animating = false;
    bool m_HidesWhenStopped = true;
};
}  // namespace uikit
