#pragma once
// The shell's own work on the real device (binding the frame's buffers, committing the
// frame) while a render thread owns it: the device is taken over for the calling thread,
// after the render thread has replayed everything before, and given back at the end.

class GfxDevice;

class RenderThreadBorrow
{
public:
    RenderThreadBorrow();
    ~RenderThreadBorrow();
    RenderThreadBorrow(const RenderThreadBorrow&) = delete;
    RenderThreadBorrow& operator=(const RenderThreadBorrow&) = delete;

private:
    GfxDevice* m_Device; // null when nothing was borrowed (no render thread, or on it)
};
