#pragma once
// What the graphics context can do: one process-wide record, filled once by the
// chosen device's capability set-up before the device is built, completed by
// FinishCaps after it exists, and read-only from then on. Code tests these
// flags, never extension strings.

#include <cstdint>
#include <string>

enum
{
    kTextureFormatCount = 60,      // indexed by texture format number
    kRenderTextureFormatCount = 20 // indexed by render-texture colour format number
};

// Render-texture colour formats.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatA2R10G10B10 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGB64 = 10,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
};

struct DeviceCaps
{
    // Copied out of line: the copy of this many fields is large, and tests that save and
    // restore the record would each carry one.
    DeviceCaps() = default;
    DeviceCaps(const DeviceCaps& other);
    DeviceCaps& operator=(const DeviceCaps& other);

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;

    int32_t shaderLevel;
    float videoMemoryMB;
    int32_t maxLights;
    int32_t maxAnisotropy;
    int32_t maxTextureUnits;
    int32_t maxTexCoords;
    int32_t maxTextureStages;
    int32_t maxTextureSize;
    int32_t maxCubeMapSize;
    int32_t maxRenderBufferSize;
    int32_t maxRenderTargets;

    bool hasAnisotropicFilter;
    bool hasMipLevelBias;
    bool hasMaxMipLevel;
    bool hasFixedFunction;
    bool hasMultisample;
    bool hasMultisampleRenderToTexture;
    bool hasBlendColorFactors;
    bool hasSeparateAlphaBlend;
    bool hasBlendSubtract;
    bool hasBlendMinMax;
    bool hasBlendLogicOps;
    bool compressImagesOnLoad;
    bool hasRenderTextureMipmaps;
    bool textureFormatSupported[kTextureFormatCount];
    bool renderTargetFormatSupported[kRenderTextureFormatCount];
    bool hasTexture3D;
    int32_t npotSupport; // 0 none, 1 restricted, 2 full
    int32_t npotRenderTextureSupport;
    int32_t textureOption;
    bool hasSRGB;
    bool imageOperationFlag;
    bool hasRenderTextures;
    bool hasPointLightShadows;
    bool hasPackedDepthStencil;
    bool hasRenderTextureStencil;
    bool hasDepthTexture;
    bool hasStencilWithDepthTexture;
    bool hasNativeShadowMaps;
    bool renderLoopFlagA;
    bool useClearForDiscard;
    bool applyRenderTargetsEagerly;
    bool hasTwoSidedStencil;
    bool renderLoopFlagB;
    bool hasHalfFloatVertices;
    bool meshColorFlag;
    bool fontTextureFlag;
    bool npotRenderTextureFlag;
    bool prePassCapable;
    bool prePassDrawsDepthTexture; // the pre-pass path keeps the camera depth texture, so what it draws forward joins it
    bool intermediateFlag;
    bool meshRendererFlag;
    bool noCubeRenderTextureMipmaps;
    bool noVolumeRenderTextureMipmaps;
    bool shadowFlagA;
    bool shadowFlagB;

    int32_t maxVertexAttribs;
    int32_t maxVaryingVectors;
    int32_t maxSamples;
    int32_t maxVertexTextureUnits;
    uint32_t maxSamplesQueryEnum;
    uint32_t halfFloatType;

    bool isPowerVR;
    bool isMali;
    bool isAdreno;
    bool isTegra;
    bool isIntel;
    bool isVivante;
    bool hasProgramBinaryCache;
    bool useUniformBlocks;
    bool highpFloatDefault;
    bool orphanOnUpload;
    bool hasAlphaTestQCOM;
    bool dynamicVertexFlag;
    bool pvrFamilyWorkaround;
    bool clientIndicesForQuads;
    bool clientIndices;
    bool hasDepth24;
    bool hasMapBuffer;
    bool hasMapBufferRange;
    bool hasDiscardFramebuffer;
    bool hasHalfFloatLinearFilter;
    bool hasAppleMultisample;
    bool hasMultisampleRenderToTextureExt;
    bool colorMaskWorkaround;
    bool adrenoES2Workaround;
    bool smallMeshFlag;
    bool zeroColorMaskWorkaround;
    bool hasNonlinearDepth;
    bool hasDrawBuffersNV;

    int32_t maxUniformBlockSize;
    int32_t maxVertexUniformComponents;
    bool bufferUploadFlag;
    bool skinningInfoFlag;
    bool uniformBufferSkinningAllowed;
    bool dynamicBufferFlag;
    bool isMaliEmulator;

    // Textures and render textures.
    bool npotRestrictedExcludesCompressed; // restricted NPOT support takes no compressed formats
    bool hasRenderToCubemap;
    bool hasRenderTo3D;
    bool hasRenderTextureDepthSampling;    // the depth buffer of a render texture can be sampled
    bool hasClearAnyRect;                  // clears a viewport smaller than the target
};

// The one record; it holds its reset values from static initialisation on.
DeviceCaps& GetDeviceCaps();

// Every field to its reset value: zero, except the limits and flags a context
// without any capability still has (maxTextureSize 256, formats 0-14, ...).
void ResetDeviceCaps(DeviceCaps& caps);

// Run once the device exists: whether the light pre-pass render path may be chosen.
void FinishCaps();
