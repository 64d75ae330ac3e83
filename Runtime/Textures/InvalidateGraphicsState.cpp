#include "Runtime/Textures/InvalidateGraphicsState.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/MatrixStack.h"

namespace
{
// Main thread only: the device belongs to it.
DeviceMatrixStacks s_Stacks;
}  // namespace

void InvalidateGraphicsState(GfxDevice& device)
{
    s_Stacks.Save(device);
    device.InvalidateState();
    s_Stacks.Restore(device);
}
