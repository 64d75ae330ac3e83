#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Out of line: the many members make the constructor large, and most test units make one.
RecordingGfxDevice::RecordingGfxDevice(int* destroyedCounter) : m_DestroyedCounter(destroyedCounter) {}

RecordingGfxDevice::~RecordingGfxDevice()
{
    if (m_DestroyedCounter != nullptr)
        ++*m_DestroyedCounter;
}

void RecordingGfxDevice::RecordRect(const char* name, int x, int y, int width, int height)
{
    Call call{name};
    call.ints[0] = x;
    call.ints[1] = y;
    call.ints[2] = width;
    call.ints[3] = height;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    Call call{"Clear"};
    call.ints[0] = clearFlags;
    call.ints[1] = stencil;
    call.value = depth;
    call.color = color;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetLightCount(int count)
{
    Call call{"SetLightCount"};
    call.ints[0] = count;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetAmbient(const float color[4])
{
    Call call{"SetAmbient"};
    call.color = ColorRGBA(color[0], color[1], color[2], color[3]);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetWorldMatrix(matrix);
    Call call{"SetWorldMatrix"};
    call.matrix = matrix;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetViewMatrix(matrix);
    Call call{"SetViewMatrix"};
    call.matrix = matrix;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetProjectionMatrix(matrix);
    Call call{"SetProjectionMatrix"};
    call.matrix = matrix;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    NullGfxDevice::SetViewport(x, y, width, height);
    RecordRect("SetViewport", x, y, width, height);
}

void RecordingGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    NullGfxDevice::SetScissorRect(x, y, width, height);
    RecordRect("SetScissorRect", x, y, width, height);
}

void RecordingGfxDevice::DisableScissor()
{
    NullGfxDevice::DisableScissor();
    calls.push_back(Call{"DisableScissor"});
}

void RecordingGfxDevice::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    Call call{"SetNormalizationBackface"};
    call.ints[0] = normalizationMode;
    call.ints[1] = backface ? 1 : 0;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                                    TextureDimension dimension, float mipBias)
{
    Call call{"SetTexture"};
    call.ints[0] = shaderType;
    call.ints[1] = unit;
    call.ints[2] = samplerUnit;
    call.ints[3] = int(texture);
    call.ints[4] = dimension;
    call.value = mipBias;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                             const Matrix4x4f& matrix)
{
    Call call{"SetTextureTransform"};
    call.ints[0] = unit;
    call.ints[1] = dimension;
    call.ints[2] = texGen;
    call.ints[3] = identity ? 1 : 0;
    call.matrix = matrix;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::ImmediateBegin(int mode)
{
    NullGfxDevice::ImmediateBegin(mode);
    Call call{"ImmediateBegin"};
    call.ints[0] = mode;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::ImmediateEnd()
{
    NullGfxDevice::ImmediateEnd();
    Call call{"ImmediateEnd"};
    call.ints[0] = static_cast<int>(immediate.size());
    calls.push_back(std::move(call));
}

std::vector<RecordingGfxDevice::Call> RecordingGfxDevice::CallsNamed(const std::string& name) const
{
    std::vector<Call> named;
    for (const Call& call : calls)
        if (call.name == name)
            named.push_back(call);
    return named;
}

std::vector<std::string> RecordingGfxDevice::CallNames() const
{
    std::vector<std::string> names;
    for (const Call& call : calls)
        names.emplace_back(call.name);
    return names;
}

void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    NullGfxDevice::ImmediateColor(r, g, b, a);
    Call call{"ImmediateColor"};
    call.color = ColorRGBA(r, g, b, a);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                          int anisoLevel, bool hasMipmaps)
{
    Call call{"SetTextureParams"};
    call.ints[0] = int(texture);
    call.ints[1] = dimension;
    call.ints[2] = filter;
    call.ints[3] = wrap;
    call.ints[4] = anisoLevel;
    call.ints[5] = hasMipmaps ? 1 : 0;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                         int dataSize, int width, int height, int format, int mipCount,
                                         uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace)
{
    Call call{"UploadTexture2D"};
    const int values[11] = {int(texture), dimension, dataSize, width, height, format, mipCount, int(uploadFlags),
                            skipMipLevels, usageMode, colorSpace};
    std::copy(values, values + 11, call.ints);
    if (data != nullptr && dataSize > 0)
        call.data.assign(data, data + dataSize);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                           int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    Call call{"UploadTextureCube"};
    const int values[7] = {int(texture), faceDataSize, size, format, mipCount, int(uploadFlags), colorSpace};
    std::copy(values, values + 7, call.ints);
    if (data != nullptr && faceDataSize > 0)
        call.data.assign(data, data + size_t(faceDataSize) * 6);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                         int format, int mipCount, uint32_t uploadFlags)
{
    Call call{"UploadTexture3D"};
    const int values[7] = {int(texture), width, height, depth, format, mipCount, int(uploadFlags)};
    std::copy(values, values + 7, call.ints);
    call.pointers[0] = data;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    Call call{"DeleteTexture"};
    call.ints[0] = int(texture);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence)
{
    Call call{"WaitOnCPUFence"};
    call.ints[0] = int(fence);
    calls.push_back(std::move(call));
}

RenderSurfaceHandle RecordingGfxDevice::NewSurface(TextureID texture, int width, int height, int samples,
                                                   uint32_t flags, bool color)
{
    if (failSurfaceCreation)
        return nullptr;
    auto surface = std::make_unique<RenderSurfaceBase>();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = flags;
    surface->isColor = color;
    m_Surfaces.push_back(std::move(surface));
    return m_Surfaces.back().get();
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height,
                                                                 int samples, int depth, TextureDimension dimension,
                                                                 int colorFormat, uint32_t createFlags)
{
    Call call{"CreateRenderColorSurface"};
    const int values[8] = {int(texture), width, height, samples, depth, dimension, colorFormat, int(createFlags)};
    std::copy(values, values + 8, call.ints);
    RenderSurfaceHandle surface = NewSurface(texture, width, height, samples, createFlags, true);
    call.pointers[0] = surface;
    calls.push_back(std::move(call));
    return surface;
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                                 int samples, TextureDimension dimension,
                                                                 int depthFormat, uint32_t createFlags)
{
    Call call{"CreateRenderDepthSurface"};
    const int values[7] = {int(texture), width, height, samples, dimension, depthFormat, int(createFlags)};
    std::copy(values, values + 7, call.ints);
    RenderSurfaceHandle surface = NewSurface(texture, width, height, samples, createFlags, false);
    call.pointers[0] = surface;
    calls.push_back(std::move(call));
    return surface;
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    Call call{"DestroyRenderSurface"};
    call.pointers[0] = surface;
    calls.push_back(std::move(call));
    for (RenderSurfaceHandle& active : m_ActiveColors)
        if (active == surface)
            active = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    std::erase_if(m_Surfaces, [&](const std::unique_ptr<RenderSurfaceBase>& owned)
                  { return owned.get() == surface && !owned->backBuffer; });
    surface = nullptr;
}

bool RecordingGfxDevice::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                          int mipLevel, int cubeFace)
{
    Call call{"SetRenderTargets"};
    call.ints[0] = count;
    call.ints[1] = mipLevel;
    call.ints[2] = cubeFace;
    call.pointers[0] = count > 0 ? colors[0] : nullptr;
    call.pointers[1] = depth;
    calls.push_back(std::move(call));
    const bool changed = count < 1 || m_ActiveColors[0] != colors[0] || m_ActiveDepth != depth;
    for (int i = 0; i < 4; ++i)
        m_ActiveColors[i] = i < count ? colors[i] : nullptr;
    m_ActiveDepth = depth;
    return changed;
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    Call call{"ResolveColorSurface"};
    call.pointers[0] = source;
    call.pointers[1] = destination;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::DiscardContents(RenderSurfaceHandle surface)
{
    Call call{"DiscardContents"};
    call.pointers[0] = surface;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::KeepTargetContents()
{
    calls.push_back(Call{"KeepTargetContents"});
}

void RecordingGfxDevice::SetStereoTarget(int eye)
{
    Call call{"SetStereoTarget"};
    call.ints[0] = eye;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask)
{
    Call call{"SetSurfaceFlags"};
    call.ints[0] = int(flags);
    call.ints[1] = int(keepMask);
    call.pointers[0] = surface;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                               int width, int height)
{
    Call call{"GrabIntoRenderTexture"};
    call.ints[0] = x;
    call.ints[1] = y;
    call.ints[2] = width;
    call.ints[3] = height;
    call.pointers[0] = color;
    call.pointers[1] = depth;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetInvertProjectionMatrix(bool invert)
{
    NullGfxDevice::SetInvertProjectionMatrix(invert);
    Call call{"SetInvertProjectionMatrix"};
    call.ints[0] = invert ? 1 : 0;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    Call call{"SetSRGBWrite"};
    call.ints[0] = enable ? 1 : 0;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::CreateBackBufferSurfaces(int width, int height)
{
    for (bool color : {true, false})
    {
        auto surface = std::make_unique<RenderSurfaceBase>();
        surface->width = width;
        surface->height = height;
        surface->isColor = color;
        surface->backBuffer = true;
        (color ? m_BackBufferColor : m_BackBufferDepth) = surface.get();
        m_Surfaces.push_back(std::move(surface));
    }
}

int RecordingGfxDevice::GetLiveSurfaceCount() const
{
    int count = 0;
    for (const auto& surface : m_Surfaces)
        count += surface->backBuffer ? 0 : 1;
    return count;
}

namespace recordinggfxdevice_detail
{
template <class Device, class Source>
Device* FindOrAdd(std::vector<std::unique_ptr<Device>>& states, const Source& source)
{
    for (const auto& state : states)
        if (std::memcmp(&state->sourceState, &source, sizeof(Source)) == 0)
            return state.get();
    auto state = std::make_unique<Device>();
    std::memset(static_cast<void*>(&state->sourceState), 0, sizeof(Source));
    state->sourceState = source;
    states.push_back(std::move(state));
    return states.back().get();
}
}

DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    return recordinggfxdevice_detail::FindOrAdd(m_BlendStates, state);
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    return recordinggfxdevice_detail::FindOrAdd(m_DepthStates, state);
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    return recordinggfxdevice_detail::FindOrAdd(m_StencilStates, state);
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    return recordinggfxdevice_detail::FindOrAdd(m_RasterStates, state);
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    Call call{"SetBlendState"};
    call.value = alphaRef;
    call.pointers[0] = state;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    Call call{"SetWireframe"};
    call.ints[0] = wire ? 1 : 0;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                     const float emission[4], float shininess)
{
    Call call{"SetMaterial"};
    const float* colors[4] = {ambient, diffuse, specular, emission};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            call.matrix[i * 4 + c] = colors[i][c];
    call.value = shininess;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetColor(const float color[4])
{
    Call call{"SetColor"};
    call.color = ColorRGBA(color[0], color[1], color[2], color[3]);
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetFog(const GfxFogParams& fog)
{
    NullGfxDevice::SetFog(fog);
    Call call{"SetFog"};
    call.ints[0] = fog.mode;
    call.color = fog.color;
    call.matrix[0] = fog.start;
    call.matrix[1] = fog.end;
    call.value = fog.density;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::RecordSetBlendState(const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                                             const Tintforge::PropertySheet* properties)
{
    Call call{"RecordSetBlendState"};
    call.pointers[0] = state;
    call.values[0] = alphaRef;
    call.properties = properties;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::RecordSetMaterial(const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                                           const Tintforge::ParserColor& specular,
                                           const Tintforge::ParserColor& emission,
                                           const Tintforge::ParserValue& shininess,
                                           const Tintforge::PropertySheet* properties)
{
    Call call{"RecordSetMaterial"};
    call.colors[0] = ambient;
    call.colors[1] = diffuse;
    call.colors[2] = specular;
    call.colors[3] = emission;
    call.values[0] = shininess;
    call.properties = properties;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::RecordSetColor(const Tintforge::ParserColor& color,
                                        const Tintforge::PropertySheet* properties)
{
    Call call{"RecordSetColor"};
    call.colors[0] = color;
    call.properties = properties;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::RecordSetFog(int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
                                      const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
                                      const Tintforge::PropertySheet* properties)
{
    Call call{"RecordSetFog"};
    call.ints[0] = mode;
    call.values[0] = start;
    call.values[1] = end;
    call.values[2] = density;
    call.colors[0] = color;
    call.properties = properties;
    calls.push_back(std::move(call));
}

TextureCombiners* RecordingGfxDevice::CreateTextureCombiners(int count, const Tintforge::ParserTextureStage*,
                                                             const Tintforge::PropertySheet*, bool, bool)
{
    if (failCombiners)
        return nullptr;
    m_Combiners.push_back(std::make_unique<uint64_t>(uint64_t(count)));
    ++m_LiveCombiners;
    // Only the address matters to the callers; they never look inside.
    return reinterpret_cast<TextureCombiners*>(m_Combiners.back().get());
}

void RecordingGfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    if (combiners != nullptr)
        --m_LiveCombiners;
    combiners = nullptr;
}

void RecordingGfxDevice::SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties)
{
    Call call;
    call.name = "SetTextureCombiners";
    call.pointers[0] = combiners;
    call.properties = properties;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                                              const Tintforge::PropertySheet* properties)
{
    Call call;
    call.name = "SetShaders";
    for (int i = 0; i < kShaderTypeCount; ++i)
        call.ints[i] = programs[i] != nullptr ? 1 : 0;
    call.pointers[0] = programs[1];
    call.pointers[1] = programs[2];
    call.properties = properties;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    Call call;
    call.name = "SetStencilState";
    call.pointers[0] = state;
    call.ints[0] = stencilRef;
    calls.push_back(std::move(call));
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    Call call;
    call.name = "SetDepthState";
    call.pointers[0] = state;
    calls.push_back(std::move(call));
}
