#pragma once
// One pass of a runtime subshader: a normal pass (render state, programs,
// fixed-function texture stages) or a grab pass (copies the frame drawn so far
// into a texture that later passes sample). Passes are shared by subshader
// copies through a plain reference count.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/SortedIntSet.h"
#include "Runtime/Shaders/Tintforge/ParserPassState.h"
#include "Runtime/Shaders/Tintforge/PassRenderState.h"

class TextureCombiners;

namespace Tintforge
{
class PropertySheet;
class TexEnv;

enum PassKind
{
    kPassNormal = 0,
    kPassGrab = 2,
};

enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10,
};

// "ALWAYS" ... "SHADOWCOLLECTOR"; null outside 0 to 9.
const char* GetLightModeName(int lightMode);

class Pass
{
public:
    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // The release that reaches 0 destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Drops programs' device objects and the texture combiners (made again lazily).
    void ReleaseMainThreadResources();
    // From the LIGHTMODE tag (an unknown value logs "Invalid lightMode: <value>"
    // and counts as ALWAYS), else VERTEX with lighting on, else ALWAYS.
    int ComputeLightMode();
    bool IsSupported(const PropertySheet* sheet);
    uint32_t ComputeRequiredChannels(const PropertySheet* sheet);
    // Applies the pass for a draw; the channels to draw with, or null.
    const VertexChannelBinding* ApplyPass(int32_t stateKey, const PropertySheet* sheet, int32_t shaderInstanceID);
    const TexEnv& FindStageTexEnv(int stage, const PropertySheet* sheet) const;
    void GetStageBinding(int stage, const PropertySheet* sheet, int& outDimension, int& outTexGen) const;
    // A hash of the values the selected variants would receive from the sheet.
    uint32_t ComputeProgramValuesHash(uint64_t keywordMask, const PropertySheet* sheet);

    int GetKind() const { return m_Kind; }
    int GetLightMode() const { return int(m_LightModeWord >> 16); }
    uint32_t GetLightModeWord() const { return m_LightModeWord; }
    // The value of a tag, -1 when the pass lacks it.
    int GetTag(int tagID) const;

    PassRenderState renderState;
    VertexChannelBinding channels;
    uint32_t programChannels = 0;
    std::string name;
    std::vector<ParserTextureStage> textureStages;
    ShaderTagMap tags;
    FastPropertyName grabTextureName; // -1: "_GrabTexture"
    SortedIntSet referencedPropertyIDs;

private:
    ~Pass();
    const VertexChannelBinding* ApplyGrabPass();

    int32_t m_Kind;
    int32_t m_RefCount = 1;
    uint32_t m_LightModeWord = 0;
    TextureCombiners* m_Combiners = nullptr;
};

// Returns the default and every named grab texture to the temporary pool.
void ReleaseGrabTextures();
// Forgets them without returning them (after the pool was emptied).
void ResetGrabTextures();
}
