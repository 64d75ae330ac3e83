#pragma once
// The OpenGL ES 2.0 device's shadow of every piece of GL state it sets. A
// setter compares the requested value with its shadow and issues no GL call
// when they match; a reset puts every shadow at a value that matches no real
// setting, so that the next setters apply fully.

#include <cstdint>

#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GLES/GLES20StateObjects.h"
#include "Runtime/Math/Matrix4x4f.h"

class DynamicVBO;
class GpuProgram;
class ProgramParamSet;

enum
{
    kGLESMaxTextureUnits = 32,
    kGLESMaxLights = 8,
    kUnsetInt = -1,
    kUnsetByte = 255,
    kUnsetEnum = 0xFFFFFFFFu,
};

// Matrix dirty bits.
enum
{
    kWorldDirty = 1,
    kViewDirty = 2,
    kProjectionDirty = 4,
    kAllMatricesDirty = 7,
};

struct TextureUnitCache
{
    Matrix4x4f textureMatrix;
    float stageColor[4] = {-1, -1, -1, -1};
    float mipBias = 1000000.0f;
    uint32_t textureName = kUnsetEnum;
    uint32_t colorCombiner = kUnsetEnum;
    uint32_t alphaCombiner = kUnsetEnum;
    int32_t dimension = 0;
    int32_t texGenMode = kUnsetInt;
    bool identityMatrix = true;
    bool projective = false;
    bool texGenNeedsPosition = false;
    bool texGenNeedsNormal = false;

    void Reset() { *this = TextureUnitCache(); }
};

struct GLES20StateCache
{
    Matrix4x4f worldMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f worldViewMatrix;
    int32_t matrixDirtyBits = kAllMatricesDirty;
    TextureUnitCache textureUnits[kGLESMaxTextureUnits];
    int32_t textureUnitCount = 0;
    GpuProgram* glslProgram = nullptr;
    const ProgramParamSet* programParams = nullptr;
    uint32_t boundProgram = kUnsetEnum;
    int32_t lightTypes[kGLESMaxLights] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t lightCount = 0;
    float alphaRef = -1.0f;
    uint8_t colorMaterial = kUnsetByte;
    bool lightingEnabled = false;
    bool separateSpecular = false;
    bool vertexColorFlag = true;
    int32_t primitiveType = 0; // of the coming draw
    uint8_t alphaTestFunction = kUnsetByte;
    uint32_t spareFramebuffers[2] = {0, 0};
    int32_t blendEnabled = kUnsetInt;
    uint32_t srcBlend = kUnsetEnum;
    uint32_t dstBlend = kUnsetEnum;
    uint32_t srcBlendAlpha = kUnsetEnum;
    uint32_t dstBlendAlpha = kUnsetEnum;
    uint32_t blendOp = kUnsetEnum;
    uint32_t blendOpAlpha = kUnsetEnum;
    int32_t cullMode = kUnsetInt;
    bool normalizationBackface = false;
    bool userBackface = false;
    int32_t normalizationMode = kUnsetInt;
    int32_t scissorEnabled = kUnsetInt;
    float materialDiffuse[4] = {-1, -1, -1, -1};
    float materialAmbient[4] = {-1, -1, -1, -1};
    float materialSpecular[4] = {-1, -1, -1, -1};
    float materialEmission[4] = {-1, -1, -1, -1};
    float ambient[4] = {-1, -1, -1, -1};
    float shininess = -1.0f;
    float slopeScaledDepthBias = -1000.0f;
    float depthBias = -1000.0f;
    int32_t colorWriteMask = kUnsetInt;
    float constantColor[4] = {-1, -1, -1, -1};
    int32_t activeTextureUnit = kUnsetInt;
    uint32_t texGenPositionMask = 0;
    uint32_t texGenNormalMask = 0;
    DynamicVBO* dynamicVBO = nullptr;
    int32_t viewport[4] = {0, 0, 0, 0};
    int32_t scissorRect[4] = {0, 0, 0, 0};
    StateObjectMap<GfxBlendState, DeviceBlendState> blendStates;
    StateObjectMap<GfxDepthState, DeviceDepthStateGLES> depthStates;
    StateObjectMap<GfxStencilState, DeviceStencilStateGLES> stencilStates;
    StateObjectMap<GfxRasterState, DeviceRasterState> rasterStates;
    const DeviceBlendState* currentBlendState = nullptr;
    const DeviceDepthStateGLES* currentDepthState = nullptr;
    const DeviceStencilStateGLES* currentStencilState = nullptr;
    int32_t stencilRef = kUnsetInt;
    const DeviceRasterState* currentRasterState = nullptr;

    // Every value of the table to its reset value; matrices, state objects, the
    // dynamic buffer, the spare framebuffers and the current blend, stencil and
    // raster objects are kept.
    void Reset();
};
