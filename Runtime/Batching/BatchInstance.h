#pragma once
#include <cstdint>

#include "Runtime/Math/Matrix4x4f.h"

class BaseRenderer;

// One queued renderer subset of a dynamic batch.
struct BatchInstance
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    int32_t subsetIndex;
    int32_t transformType; // as for GfxDevice::SetWorldMatrixAndType
};
