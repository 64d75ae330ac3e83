#pragma once
// What the frame and the start-up ask of the graphics device. The graphics
// subsystem installs its device here when it creates it and removes it before
// destroying it. While the slot is empty there is no device (a headless
// player): the frame counts as valid and nothing is drawn or presented.

#include <string>

class GraphicsDeviceServices
{
public:
    virtual ~GraphicsDeviceServices() = default;

    virtual bool IsValidState() = 0;
    // Tries to restore a lost device; true when it is valid again.
    virtual bool HandleInvalidState() = 0;
    virtual bool IsInsideFrame() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Every device of this build answers true: the frame presents at its end.
    virtual bool PresentAtEndOfFrame() = 0;
    // Reaches the shell's present step.
    virtual void PresentToScreen() = 0;
    virtual void ResetFrameStats() = 0;
    virtual void FinishRendering() = 0;
    virtual void InvalidateState() = 0;
    virtual void SetStereoEye(int eye) = 0;
    // Why the GPU cannot run the engine; empty when it can.
    virtual std::string GetGpuSupportMessage() = 0;
};

// Null uninstalls. Not owned.
void SetGraphicsDeviceServices(GraphicsDeviceServices* device);
GraphicsDeviceServices* GetGraphicsDeviceServices();
