#pragma once
// A screen the application can show windows on. This machine has one, the main
// screen; on a window system it stands for the area of the application's
// window, so its bounds follow the window's size.

#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class Screen
{
public:
    static Screen& Main();
    // Every screen, the main one first.
    static std::vector<Screen*> GetScreens();

    Rect GetBounds() const { return Rect{0.0, 0.0, m_Size.width, m_Size.height}; }
    double GetScale() const { return m_Scale; }
    double GetNativeScale() const { return m_Scale; }
    // The current display mode's size in pixels.
    Size GetCurrentModeSize() const { return Size{m_Size.width * m_Scale, m_Size.height * m_Scale}; }
    // Nothing to compensate on this machine; kept for the callers that set it.
    void SetOverscanCompensation(int compensation) { m_OverscanCompensation = compensation; }
    int GetOverscanCompensation() const { return m_OverscanCompensation; }

    // Set by the application from the backend (and by tests).
    void SetSize(Size points) { m_Size = points; }
    void SetScale(double scale) { m_Scale = scale > 0.0 ? scale : 1.0; }

private:
    Size m_Size{960.0, 640.0};
    double m_Scale = 1.0;
    int m_OverscanCompensation = 0;
};
}  // namespace uikit
