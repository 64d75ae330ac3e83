#pragma once
// A current camera of a fixed pixel size for the temporary textures that take the camera's size.

#include "Runtime/GfxDevice/CurrentCameraSource.h"

namespace renderlooptest
{
class FixedCameraSource : public CurrentCameraSource
{
public:
    explicit FixedCameraSource(int size) : m_Size(size) {}
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, float(m_Size), float(m_Size));
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, m_Size, m_Size); }

private:
    int m_Size;
};
}  // namespace renderlooptest
