#pragma once
// A fixed-depth stack of saved 4x4 matrices: fifteen values can be saved. The
// top is the slot below the depth, so after Pop it is the last value pushed;
// after Reset it is the identity. Refusals log an error and change nothing.

#include "Runtime/Math/Matrix4x4f.h"

class GfxDevice;

class MatrixStack
{
public:
    static constexpr int kSlotCount = 16;

    MatrixStack() { Reset(); }

    void Reset();
    // Logs "Matrix stack full depth reached" when fifteen values are saved.
    void Push(const Matrix4x4f& matrix);
    // Logs "Matrix stack empty" when nothing is saved.
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Slots[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Slots[kSlotCount];
    int m_Depth = 1;
};

// The world, view and projection stacks behind the script calls that save and
// restore the device's matrices around immediate-mode drawing.
struct DeviceMatrixStacks
{
    MatrixStack world;
    MatrixStack view;
    MatrixStack projection;

    void Reset();
    // Pushes the device's view, world and projection matrices.
    void Save(const GfxDevice& device);
    // Pops all three, then sets the device's view, world and projection matrices
    // from the tops (slot 0 when a stack had nothing saved).
    void Restore(GfxDevice& device);
};
