/*
 * Keeps copies of the device's matrices so that they can be put back later. Each Save needs one
 * matching Restore, which pops the three stacks before it reads their tops.
 */
#include "Runtime/Textures/MatrixStack.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Slots[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth > kSlotCount - 1)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // The value fills the current top slot and the depth then moves past it, so GetMatrix returns
    // it only after the matching Pop.
    m_Slots[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

void DeviceMatrixStacks::Reset()
{
    world.Reset();
    view.Reset();
    projection.Reset();
}

void DeviceMatrixStacks::Save(const GfxDevice& device)
{
    view.Push(device.GetViewMatrix());
    world.Push(device.GetWorldMatrix());
    projection.Push(device.GetProjectionMatrix());
}

void DeviceMatrixStacks::Restore(GfxDevice& device)
{
    world.Pop();
    view.Pop();
    projection.Pop();
    device.SetViewMatrix(view.GetMatrix());
    device.SetWorldMatrix(world.GetMatrix());
    device.SetProjectionMatrix(projection.GetMatrix());
}
