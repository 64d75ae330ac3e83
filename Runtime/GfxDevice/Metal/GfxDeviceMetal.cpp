// The Metal device's construction, capabilities and state objects.

#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include <cstring>

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalScratch.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace
{
// Orders plain structs by their raw bytes. The order has no meaning beyond being consistent, but
// padding bytes take part, so equal values must also have equal padding to be found as one key.
template <class T>
bool BytesLess(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) < 0;
}

// The description with the state objects' defaults under it, then the description itself.
template <class State, class Map>
State* Intern(Map& map, const typename Map::key_type& description)
{
    // Byte-identical descriptions return the same object. Elements of a std::map do not move when
    // others are inserted, so the returned pointer stays valid while the map grows and can serve
    // as the state's identity.
    auto found = map.find(description);
    if (found == map.end())
    {
        State state;
        state.sourceState = description;
        found = map.emplace(description, state).first;
    }
    return &found->second;
}
}  // namespace

void GfxDeviceMetal::TextureUnit::Reset()
{
    matrix.SetIdentity();
    for (float& c : color)
        c = -1.0f;
    colorCombiner = 0xFFFFFFFFu;
    alphaCombiner = 0xFFFFFFFFu;
    dimension = 0;
    texGen = 255;
    // Restates that the matrix set above is the identity; the flag and the matrix have to change
    // together.
    identity = 1;
    projected = 0;
    needsPosition = 0;
    needsNormal = 0;
}

// Clears the padding along with the fields. Without this, two keys with equal fields could compare
// as different and the cache would build the same pipeline twice.
GfxDeviceMetal::PipelineKey::PipelineKey() { std::memset(this, 0, sizeof(*this)); }
bool GfxDeviceMetal::PipelineKey::operator<(const PipelineKey& other) const { return BytesLess(*this, other); }
bool GfxDeviceMetal::PipelineKey::operator==(const PipelineKey& other) const
{
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}
// Zeroed for the same reason as PipelineKey: the comparison reads the padding too.
GfxDeviceMetal::DepthStencilKey::DepthStencilKey() { std::memset(this, 0, sizeof(*this)); }
bool GfxDeviceMetal::DepthStencilKey::operator<(const DepthStencilKey& other) const
{
    return BytesLess(*this, other);
}

GfxDeviceMetal::GfxDeviceMetal(const mtl::Device& device)
    : m_Device(device), m_BlendStates(&BytesLess<GfxBlendState>), m_DepthStates(&BytesLess<GfxDepthState>),
      m_StencilStates(&BytesLess<GfxStencilState>), m_RasterStates(&BytesLess<GfxRasterState>)
{
    LoadMetalClasses();
    MetalFrameState& frame = GetMetalFrameState();
    // DynamicMetalVBO allocates its buffers through this shared record, so the device must be
    // stored here before any such object is made.
    frame.device = device;
    frame.backBufferColor = RenderSurfaceMetal();
    frame.backBufferColor.samples = 1;
    frame.backBufferColor.isColor = true;
    frame.backBufferColor.backBuffer = true;
    frame.backBufferDepth = RenderSurfaceMetal();
    frame.backBufferDepth.samples = 1;
    frame.backBufferDepth.backBuffer = true;
    // These point into the shared frame state, not into this object, so they are usable only until
    // ResetMetalFrameState runs.
    m_BackBufferColor = &frame.backBufferColor;
    m_BackBufferDepth = &frame.backBufferDepth;
    m_ConstantRing.Init(device, 0);
    InitializeBase();
    m_WorldMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    // A draw before the render loop binds a depth state uses the defaults: write, less.
    GfxDepthState defaults;
    defaults.depthWrite = 1;
    defaults.depthFunc = kFuncLess;
    // The pointer refers to an entry of m_DepthStates, so the device's own map owns it and it
    // needs no separate release.
    m_DefaultDepthState = static_cast<const MetalDepthState*>(CreateDepthState(defaults));
    ForgetSentTextures();
    InvalidateState();
    ResetFrameStats();
    // GetRealGfxDeviceMetal relies on this value before it casts a device to this class.
    m_Renderer = kGfxRendererMetal;
    m_UsesBottomLeftWindowOrigin = false;
    m_KeepsRenderTexturesUpright = false;
    m_NeedsHalfTexelOffset = false;
    m_NormalizationMode = -1;
    m_Backface = m_UserBackface = m_Wireframe = false;
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Four floats of 1, opaque white, stand in for vertex colours when a vertex descriptor needs a
    // default stream.
    m_DummyColorBuffer = device.NewBuffer(ones, sizeof(ones), 0);
    m_FogConstantBuffer = device.NewBuffer(kFogBufferSize, 0);
    m_FogConstantBuffer.SetLabel("FogConstantBuffer");
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    ReleaseScratchBuffers();
    if (m_DynamicVBO != nullptr)
        DeleteObject(m_DynamicVBO, kMemGfxDevice);
    m_VertexDescriptors.Clear();
    m_ConstantRing.Release();
    ClearSamplerCache();
    m_FogConstantBuffer = mtl::Buffer();
    m_DummyColorBuffer = mtl::Buffer();
    // Points into m_PipelineStates, so it is dropped before the map is cleared and would leave it
    // dangling.
    m_LastPipeline = nullptr;
    m_PipelineStates.clear();
    m_DepthStencilStates.clear();
    DestroyFixedFunctionPrograms();
    // Comes last in the body, once the buffers, caches and programs above have been released.
    ResetMetalFrameState();
}

// Apart from the renderer string, the values are fixed and not queried from the device. The reset
// comes first because it would otherwise wipe the values set below.
void InitMetalCaps(DeviceCaps& caps, const std::string& deviceName)
{
    ConsolePrintf("Initializing Metal device caps\n");
    ResetDeviceCaps(caps);
    caps.rendererString = deviceName;
    caps.vendorString = "Zelvo Metal layer";
    caps.versionString = "Metal";
    caps.fullVersionString = caps.versionString;
    caps.driverVersionString = caps.versionString;
    caps.shaderLevel = 30;
    caps.maxLights = 8;
    caps.maxTextureUnits = 8;
    caps.maxTexCoords = 8;
    caps.maxTextureStages = 8;
    caps.maxAnisotropy = 16;
    caps.maxVertexTextureUnits = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubeMapSize = 4096;
    caps.maxRenderBufferSize = 4096;
    caps.maxRenderTargets = 4;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.hasAnisotropicFilter = true;
    caps.hasMipLevelBias = true;
    caps.hasMaxMipLevel = true;
    caps.hasBlendMinMax = true;
    caps.hasBlendSubtract = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasFixedFunction = true;
    caps.hasRenderTextures = true;
    caps.hasRenderTextureMipmaps = true;
    caps.hasPackedDepthStencil = true;
    caps.hasRenderTextureStencil = true;
    caps.hasDepthTexture = true;
    caps.hasStencilWithDepthTexture = true;
    caps.hasNativeShadowMaps = true;
    caps.hasHalfFloatVertices = true;
    caps.hasSRGB = true;
    caps.hasTwoSidedStencil = true;
    caps.maxVertexAttribs = 16;
    // Format codes 7, 9 and 10 are reported as unsupported and the other codes in range as
    // supported, so code 8 yields true.
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        caps.renderTargetFormatSupported[format] = format != 7 && format != 9 && format != 10;
}

GfxDeviceMetal* GetRealGfxDeviceMetal()
{
    GfxDevice* device = GetRealGfxDevice();
    // static_cast does no run-time check, so the renderer value is tested first. A missing device
    // or one of another kind gives null.
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device)
                                                                           : nullptr;
}

GfxDevice* CreateGfxDeviceMetal()
{
    int width = 0, height = 0;
    // The hook is optional. Without it, width and height stay 0 and the cameras receive an empty
    // window rectangle.
    if (GetMetalShellHooks().initMainDisplayRendering != nullptr)
        GetMetalShellHooks().initMainDisplayRendering(width, height);
    mtl::Device device = GetMetalDevice();
    ConsolePrintf("Init: screen size %ix%i\n", width, height);
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
    // Without a Metal device the function stops here, before the capability record is touched,
    // though the window rectangle has already been set.
    if (!device)
        return nullptr;
    InitMetalCaps(GetDeviceCaps(), device.Name());
    return NewObject<GfxDeviceMetal>(kMemGfxDevice, device);
}

// ---- state objects ----

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    return Intern<MetalBlendState>(m_BlendStates, state);
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    return Intern<MetalDepthState>(m_DepthStates, state);
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return Intern<MetalStencilState>(m_StencilStates, state);
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return Intern<MetalRasterState>(m_RasterStates, state);
}

// Has no early return for an unchanged state, because alphaRef may differ between calls with the
// same state. The value is copied to all four components: 0.5 is stored as (0.5, 0.5, 0.5, 0.5).
// No dirty flag is needed for the blend state itself, as it is a field of PipelineKey.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    m_CurrentBlendState = static_cast<const MetalBlendState*>(state);
    m_BuiltinParamValues.SetVectorParam(115, Vector4f(alphaRef, alphaRef, alphaRef, alphaRef));
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    // Comparing addresses is enough, because CreateRasterState returns one object per distinct
    // description.
    if (state == m_CurrentRasterState)
        return;
    m_CurrentRasterState = static_cast<const MetalRasterState*>(state);
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = static_cast<const MetalDepthState*>(state);
    // Depth and stencil share one flag because DepthStencilKey combines both into a single Metal
    // object.
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value is compared as well: the same state with reference 1 and then 2 must
    // still mark the state dirty.
    if (state == m_CurrentStencilState && stencilRef == m_StencilRef)
        return;
    m_CurrentStencilState = static_cast<const MetalStencilState*>(state);
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle surface)
{
    // Only records that the old contents need not be loaded; nothing is encoded here. A null
    // handle is ignored, and any other must refer to a RenderSurfaceMetal.
    if (surface != nullptr)
        static_cast<RenderSurfaceMetal*>(surface)->loadState = RenderSurfaceMetal::kLoadNotNeeded;
}
