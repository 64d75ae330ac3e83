#pragma once
// What code below the cameras (textures, the temporary render-texture pool) asks of
// the camera being rendered and of the screen's window viewport. The camera library
// installs the source; with none there is no current camera.

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/RectInt.h"
#include "Runtime/Math/Rectf.h"

struct CurrentCameraState
{
    Rectf pixelRect;          // as the render set-up uses it (not window relative)
    Matrix4x4f projection;
    Matrix4x4f worldToCamera;
    bool hdr = false;         // renders with high dynamic range this frame
};

class CurrentCameraSource
{
public:
    virtual ~CurrentCameraSource() = default;
    // False when no camera is current.
    virtual bool GetCurrentCamera(CurrentCameraState& state) = 0;
    // The back-buffer viewport last set for a camera.
    virtual RectInt GetWindowViewport() = 0;
};

// Null uninstalls. Not owned.
void SetCurrentCameraSource(CurrentCameraSource* source);
CurrentCameraSource* GetCurrentCameraSource();
