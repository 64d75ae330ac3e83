/*
 * Gives a texture unit's record its defaults; the body sets the matrix to identity so that it
 * agrees with the identityMatrix flag of 1.
 */
#include "Runtime/GfxDevice/TexEnvRecord.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

TexEnvRecord::TexEnvRecord()
    : textureID(0), dimension(kTexDimAny), scaleX(1.0f), scaleY(1.0f), texGen(kTexGenDisabled), propertyID(-1),
      texelScaleX(1.0f), texelScaleY(1.0f), identityMatrix(1), flags(0), samplerUnit(-1)
{
    std::memset(reserved0, 0, sizeof(reserved0));
    std::memset(reserved1, 0, sizeof(reserved1));
    matrix.SetIdentity();
}
