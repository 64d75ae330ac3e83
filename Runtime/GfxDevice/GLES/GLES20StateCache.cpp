/*
 * Returns the cached GL state to its starting values, mostly markers outside the range of real
 * settings, so that comparisons made by later setters fail and the GL calls are issued.
 */
#include "Runtime/GfxDevice/GLES/GLES20StateCache.h"

namespace statecache_detail
{
void Fill(float (&values)[4], float value)
{
    for (float& v : values)
        v = value;
}
}

void GLES20StateCache::Reset()
{
    using statecache_detail::Fill;
    matrixDirtyBits = kAllMatricesDirty;
    // Each unit is overwritten by a default-constructed one, so its reset values are the member
    // initialisers.
    for (TextureUnitCache& unit : textureUnits)
        unit.Reset();
    textureUnitCount = 0;
    glslProgram = nullptr;
    programParams = nullptr;
    boundProgram = kUnsetEnum;
    for (int32_t& type : lightTypes)
        type = 1;
    lightCount = 0;
    alphaRef = -1.0f;
    // Byte fields use 255: a stored -1 would read back as 255 and never equal kUnsetInt.
    colorMaterial = kUnsetByte;
    lightingEnabled = false;
    separateSpecular = false;
    vertexColorFlag = true;
    alphaTestFunction = kUnsetByte;
    blendEnabled = kUnsetInt;
    srcBlend = dstBlend = srcBlendAlpha = dstBlendAlpha = kUnsetEnum;
    blendOp = blendOpAlpha = kUnsetEnum;
    cullMode = kUnsetInt;
    normalizationBackface = false;
    userBackface = false;
    normalizationMode = kUnsetInt;
    scissorEnabled = kUnsetInt;
    Fill(materialDiffuse, -1.0f);
    Fill(materialAmbient, -1.0f);
    Fill(materialSpecular, -1.0f);
    Fill(materialEmission, -1.0f);
    Fill(ambient, -1.0f);
    shininess = -1.0f;
    // A bias of -1 is a valid setting, so the marker lies much further out.
    slopeScaledDepthBias = -1000.0f;
    depthBias = -1000.0f;
    colorWriteMask = kUnsetInt;
    Fill(constantColor, -1.0f);
    activeTextureUnit = kUnsetInt;
    texGenPositionMask = 0;
    texGenNormalMask = 0;
    for (int i = 0; i < 4; ++i)
        viewport[i] = scissorRect[i] = 0;
    stencilRef = kUnsetInt;
}
