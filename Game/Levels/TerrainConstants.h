#pragma once
// TerrainConstants: the fixed values of the 2D terrain, its builders and its generator.
#include <cstdint>

#include "ScriptApi/Math/Vector2.h"

namespace Game
{
struct TerrainConstants
{
    static constexpr bool checkSelfIntersection = false;
    static constexpr float colliderDepth = 10.0f;
    static constexpr int32_t layersPerControlTexture = 4;
    static constexpr const char* fillChildName = "TerrainFill";
    static constexpr const char* surfaceChildName = "TerrainSurface";
    static constexpr const char* colliderChildName = "TerrainCollider";
    static constexpr ZelvoEngine::Vector2 defaultFillTextureSize{1, 1};
    static constexpr ZelvoEngine::Vector2 defaultFillTextureOffset{0, 0};
    static constexpr bool defaultClosed = false;
    static constexpr bool defaultSkipCollider = false;
    static constexpr float riseExponentMin = 0.6f;
    static constexpr float riseExponentMax = 2.5f;
    static constexpr float quadraticSpeedMax = 4.0f;
    static constexpr float displacementExponentMin = -2.0f;
    static constexpr float displacementExponentMax = -0.5f;
    static constexpr float slopeWalkRangeBase = 2.0f;
    // The generator's defaults, in the order of its fields.
    static constexpr bool generatorDefaultFlag = true;
    static constexpr float generatorDefaultRatio = 0.5f;
    static constexpr ZelvoEngine::Vector2 generatorDefaultMinSize{50, 50};
    static constexpr ZelvoEngine::Vector2 generatorDefaultMaxSize{100, 100};
    static constexpr int32_t generatorDefaultSeed = 0;
    // The most nodes a terrain holds.
    static constexpr int32_t maxNodes = 8192;
    // Shader of the fill material and the default fill texture in the resources.
    static constexpr const char* fillShaderName = "Terrain/Fill";
    static constexpr const char* defaultFillTexturePath = "Terrain/DefaultFill";
    // Shader of the surface strip's materials, its properties and the default layer's texture.
    static constexpr const char* surfaceShaderName = "Terrain/Surface";
    static constexpr const char* controlTextureProperty = "_Control";
    static constexpr const char* controlWidthProperty = "_ControlWidth";
    static constexpr const char* controlInverseWidthProperty = "_ControlInvWidth";
    static constexpr const char* controlHalfTexelProperty = "_ControlHalfTexel";
    // Followed by the layer's slot in its material, 0 to 3.
    static constexpr const char* layerTexturePrefix = "_Layer";
    static constexpr const char* layerParamsPrefix = "_LayerParams";
    static constexpr const char* defaultSurfaceTexturePath = "Terrain/DefaultSurface";
};
}  // namespace Game
