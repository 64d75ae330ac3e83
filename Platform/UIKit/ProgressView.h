#pragma once
// A bar that shows how far something has come, from 0 to 1, in a tint of its
// own. Nothing is drawn here: the presenter reads the progress.

#include "Platform/UIKit/View.h"

namespace uikit
{
class ProgressView : public View
{
public:
    explicit ProgressView(Rect frame = Rect());

    // Clamped to 0 to 1.
    double GetProgress() const { return m_Progress; }
    void SetProgress(double progress);
    Color GetProgressTintColor() const { return m_Tint; }
    void SetProgressTintColor(Color color) { m_Tint = color; }

private:
    double m_Progress = 0.0;
    Color m_Tint = Color{0.0, 0.48, 1.0, 1.0};
};
}  // namespace uikit
