/*
 * Runs one pass for a draw and answers what must be known beforehand: support, light mode and
 * vertex channels. A normal pass leaves state and programs to renderState and adds texture
 * combiners, which IsSupported creates and ApplyPass sets while no fragment shader is active. A
 * grab pass copies the camera's view into a pooled texture and publishes it as a global property,
 * with a matrix for sampling it. All passes share one set of grab textures, which
 * ReleaseGrabTextures and ResetGrabTextures empty.
 */
#include "Runtime/Shaders/Tintforge/Pass.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/PropertyReferences.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace Tintforge
{
namespace
{
// Indexed by LightMode value, so the order must match the enum; ComputeLightMode stores the
// matching index as the mode.
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS",       "VERTEX",       "VERTEXLM",    "VERTEXLMRGBM",
                                                      "FORWARDBASE",  "FORWARDADD",   "PREPASSBASE", "PREPASSFINAL",
                                                      "SHADOWCASTER", "SHADOWCOLLECTOR"};


// The pass needs the channels a stage's coordinate generation reads.
struct GrabTextures
{
    RenderTexture* defaultTexture = nullptr;
    // One copy per name, reused by later passes with that name until the list is cleared. The
    // default texture is instead copied afresh by each unnamed grab pass.
    std::vector<std::pair<FastPropertyName, RenderTexture*>> named;
};

GrabTextures& Grabs()
{
    static GrabTextures grabs;
    return grabs;
}

// Looked up at each use: names get new IDs when the engine starts again in this process.
FastPropertyName DefaultGrabTextureName()
{
    return GetPropertyID("_GrabTexture");
}

void ReleaseToPool(RenderTexture* texture)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (texture != nullptr && pool != nullptr)
        pool->Release(texture);
}

// A temporary texture of the target's size with the frame inside the camera's viewport copied in.
RenderTexture* TakeAndFill(GfxDevice& device, const CurrentCameraState& camera)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    const RenderTexture* active = static_cast<const RenderTexture*>(device.GetActiveRenderTexture());
    // The size follows the active render texture. Without one, the camera rectangle is rounded to
    // the nearest whole number, so a width of 639.6 gives 640.
    const int width = active != nullptr ? active->GetGLWidth() : int(camera.pixelRect.width + 0.5f);
    const int height = active != nullptr ? active->GetGLHeight() : int(camera.pixelRect.height + 0.5f);
    RenderTexture* texture = pool->Get(width, height, 2, camera.hdr ? 9 : 7, 0, 0, 1);
    if (texture == nullptr)
        return nullptr;
    const RectInt rect = RoundRectToInt(camera.pixelRect);
    texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    texture->CorrectVerticalTexelSize(true);
    return texture;
}

// Binds the vertex source a stage's texGen mode reads. Modes 1, 4 and 5 take source 1 on input 3,
// the binding lighting also uses. Mode 2 binds nothing. Other modes take source 3 on the stage's
// own input, so stage 1 with mode 0 gives Bind(3, 6).
void BindStageChannels(VertexChannelBinding& binding, int stage, int texGen)
{
    if (texGen == 1 || texGen == 4 || texGen == 5)
        binding.Bind(1, 3);
    else if (texGen != 2)
        binding.Bind(3, 5 + stage);
}
}

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : nullptr;
}

Pass::Pass(int kind) : m_Kind(kind)
{
}

Pass::~Pass()
{
    ReleaseMainThreadResources();
}

// A new pass starts with a count of 1, which belongs to its creator. The caller must not touch the
// pass afterwards unless it holds another reference.
void Pass::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

// Both parts clear their pointers, so the destructor finds nothing left to free after an earlier
// call. Program slots then stay empty until SetProgram fills them.
void Pass::ReleaseMainThreadResources()
{
    renderState.ReleasePrograms();
    if (m_Combiners != nullptr)
    {
        GfxDevice* device = GetGfxDevice();
        if (device != nullptr)
            device->DeleteTextureCombiners(m_Combiners);
        m_Combiners = nullptr;
    }
}

int Pass::GetTag(int tagID) const
{
    const auto found = tags.find(tagID);
    return found != tags.end() ? found->second : -1;
}

// Packs the index into the upper 16 bits and the SOFTVEGETATION option into bit 0. A FORWARDADD
// pass with that option stores (5 << 16) | 1 = 0x50001, from which GetLightMode reads 5. Until
// this has run, GetLightMode returns 0.
int Pass::ComputeLightMode()
{
    static const int kLightModeTag = GetShaderTagID("LIGHTMODE");
    static const int kRequireOptionsTag = GetShaderTagID("REQUIREOPTIONS");
    int index = renderState.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = GetTag(kLightModeTag);
    if (value != -1)
    {
        const std::string& text = GetShaderTagName(value);
        index = -1;
        for (int i = 0; i < kLightModeCount && index == -1; ++i)
            if (StrICmp(text.c_str(), kLightModeNames[i]) == 0)
                index = i;
        if (index == -1)
        {
            ErrorString(("Invalid lightMode: " + text).c_str());
            index = kLightModeAlways;
        }
    }
    uint32_t bits = 0;
    const int options = GetTag(kRequireOptionsTag);
    if (options != -1 && ToUpper(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        bits = 1;
    m_LightModeWord = (uint32_t(index) << 16) | bits;
    return index;
}

// Besides answering, this creates the combiners of a normal pass. Once they exist they are kept
// whatever sheet is passed, until ReleaseMainThreadResources drops them.
bool Pass::IsSupported(const PropertySheet* sheet)
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (m_Kind == kPassGrab)
        return caps.hasRenderTextures && caps.npotRenderTextureSupport > 0;
    const Program* vertex = renderState.GetProgram(1);
    const Program* fragment = renderState.GetProgram(2);
    // Slots 1 and 2 hold the vertex and fragment programs. Without fixed function the device can
    // stand in for neither, so one missing program is enough to fail.
    if (!caps.hasFixedFunction && (vertex == nullptr || fragment == nullptr))
    {
        PrintShaderWarning(FormatString("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                                      GetCurrentShaderName().c_str(), name.c_str()));
        return false;
    }
    if (!renderState.IsSupported())
    {
        PrintShaderWarning(FormatString("Unsupported: '%s' - Pass '%s' shader state not supported\n",
                                      GetCurrentShaderName().c_str(), name.c_str()));
        return false;
    }
    if (m_Combiners != nullptr)
        return true;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return true;
    const bool perVertexColor = renderState.lighting || vertex != nullptr || channels.GetChannelOfInput(2) != -1 ||
                                renderState.colorMaterial != 0;
    m_Combiners = device->CreateTextureCombiners(int(textureStages.size()), textureStages.data(), sheet,
                                                 perVertexColor, renderState.separateSpecular);
    if (m_Combiners == nullptr)
    {
        PrintShaderWarning(FormatString("Unsupported: '%s' - Invalid texture combiner\n", GetCurrentShaderName().c_str()));
        return false;
    }
    return true;
}

// Completes channels in place and returns the vertex sources needed. With no bindings declared, a
// default set is built from lighting, colour material and texture stages; declared bindings are
// only adjusted.
uint32_t Pass::ComputeRequiredChannels(const PropertySheet* sheet)
{
    const bool hasVertex = renderState.GetProgram(1) != nullptr;
    if (channels.GetInputMask() == 0)
    {
        channels.Bind(0, 1);
        if (renderState.lighting)
            channels.Bind(1, 3);
        if (renderState.colorMaterial != 0)
            channels.Bind(2, 2);
        for (size_t i = 0; i < textureStages.size(); ++i)
        {
            int dimension = 0;
            int texGen = 0;
            PropertySheet::GetTexEnvBinding(sheet, textureStages[i].textureProperty, dimension, texGen);
            BindStageChannels(channels, int(i), texGen);
        }
    }
    else if (hasVertex)
    {
        channels.Unbind(4);
    }
    else
    {
        // Input 4 stands for the coordinates of all stages. Its source is copied to the input of
        // each stage whose texGen mode is 0, then input 4 is dropped: source 3 with two such
        // stages becomes Bind(3, 5) and Bind(3, 6).
        const int generic = channels.GetChannelOfInput(4);
        if (generic != -1)
        {
            for (size_t i = 0; i < textureStages.size(); ++i)
            {
                const TexEnv* env = sheet != nullptr ? sheet->GetTexEnv(textureStages[i].textureProperty) : nullptr;
                if (env != nullptr && env->GetTexGenMode() == 0)
                    channels.Bind(generic, 5 + int(i));
            }
            channels.Unbind(4);
        }
        channels.Bind(0, 1);
    }
    return channels.GetSourceMask() | programChannels;
}

const VertexChannelBinding* Pass::ApplyPass(int32_t stateKey, const PropertySheet* sheet, int32_t shaderInstanceID)
{
    if (m_Kind == kPassGrab)
        return ApplyGrabPass();
    // Apply has to come first, because it sets the shaders that the fragment check below asks
    // about. It returns null when the vertex program brings no channels, and the pass's own are
    // used then.
    const VertexChannelBinding* binding = renderState.Apply(stateKey, sheet, shaderInstanceID);
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && !device->IsShaderActive(kShaderFragment) && m_Combiners != nullptr)
        device->SetTextureCombiners(m_Combiners, sheet);
    return binding != nullptr ? binding : &channels;
}

// The stage must be a valid index into textureStages, as no range check is made here or in
// GetStageBinding.
const TexEnv& Pass::FindStageTexEnv(int stage, const PropertySheet* sheet) const
{
    int source = 0;
    return PropertySheet::FindTexEnv(sheet, textureStages[size_t(stage)].textureProperty, 5, source);
}

void Pass::GetStageBinding(int stage, const PropertySheet* sheet, int& outDimension, int& outTexGen) const
{
    PropertySheet::GetTexEnvBinding(sheet, textureStages[size_t(stage)].textureProperty, outDimension, outTexGen);
}

// Hashes the pass address, the keyword mask and then each variant's values in slot order. Because
// the address is included, the result has no meaning outside this process.
uint32_t Pass::ComputeProgramValuesHash(uint64_t keywordMask, const PropertySheet* sheet)
{
    SubProgram* variants[PassRenderState::kProgramSlotCount] = {};
    size_t size = 16;
    for (int i = 0; i < PassRenderState::kProgramSlotCount; ++i)
    {
        Program* program = renderState.GetProgram(i);
        if (program == nullptr)
            continue;
        variants[i] = program->GetVariant(GetGlobalShaderKeywords().mask, nullptr);
        if (variants[i] != nullptr)
            size += size_t(std::max(variants[i]->GetParams().GetValueBufferSize(), 0));
    }
    uint8_t stackBuffer[2000];
    std::vector<uint8_t> heapBuffer;
    uint8_t* buffer = stackBuffer;
    // The margin of 15 sends totals of 1985 bytes or more to the heap; smaller ones need no
    // allocation.
    if (size + 15 >= sizeof(stackBuffer))
    {
        heapBuffer.resize(size);
        buffer = heapBuffer.data();
    }
    const Pass* self = this;
    std::memcpy(buffer, &self, sizeof(self));
    std::memcpy(buffer + 8, &keywordMask, sizeof(keywordMask));
    uint8_t* cursor = buffer + 16;
    for (SubProgram* variant : variants)
        if (variant != nullptr)
        {
            ProgramParamSet& params = variant->GetParams();
            params.EnsureReady();
            cursor = params.PrepareValues(sheet, cursor, buffer, nullptr, nullptr);
        }
    return MurmurHash2A(buffer, size_t(cursor - buffer), 0x9747B28Cu);
}

const VertexChannelBinding* Pass::ApplyGrabPass()
{
    CurrentCameraSource* cameras = GetCurrentCameraSource();
    CurrentCameraState camera;
    GfxDevice* device = GetGfxDevice();
    if (cameras == nullptr || device == nullptr || !cameras->GetCurrentCamera(camera))
        return nullptr;
    GrabTextures& grabs = Grabs();
    RenderTexture* texture = nullptr;
    if (!grabTextureName.IsValid())
    {
        ReleaseToPool(grabs.defaultTexture);
        grabs.defaultTexture = TakeAndFill(*device, camera);
        texture = grabs.defaultTexture;
    }
    else
    {
        // Entries with a null texture do not match, so a name whose copy failed is tried again at
        // its next grab pass.
        for (const auto& entry : grabs.named)
            if (entry.first == grabTextureName && entry.second != nullptr)
                texture = entry.second;
        if (texture == nullptr)
        {
            texture = TakeAndFill(*device, camera);
            grabs.named.emplace_back(grabTextureName, texture);
        }
    }
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(1);
    const FastPropertyName name = grabTextureName.IsValid() ? grabTextureName : DefaultGrabTextureName();
    texture->SetGlobalProperty(name);
    // Maps clip space to texture coordinates after the camera projection: with scale and offset
    // 0.5 and w = 1, x = -1 gives 0 and x = 1 gives 1.
    Matrix4x4f toTexture;
    toTexture.SetIdentity();
    const bool flipped = device->GetInvertProjectionMatrix();
    // Y is mirrored only when the projection is not inverted and the window origin is not at the
    // bottom left; y = 1 then gives 0.5 - 0.5 = 0 instead of 1.
    const float s = flipped ? 0.5f : (device->UsesBottomLeftWindowOrigin() ? 0.5f : -0.5f);
    toTexture.Get(0, 0) = 0.5f;
    toTexture.Get(0, 3) = 0.5f;
    toTexture.Get(1, 1) = s;
    toTexture.Get(1, 3) = 0.5f;
    toTexture.Get(2, 2) = 0.5f;
    toTexture.Get(2, 3) = 0.5f;
    const Matrix4x4f matrix = toTexture * camera.projection;
    TexEnv& env = GetGlobalProperties().GetOrCreateTexEnv(name);
    env.SetMatrix(matrix.GetPtr());
    env.SetTexGen(3);
    return nullptr;
}

void ReleaseGrabTextures()
{
    GrabTextures& grabs = Grabs();
    ReleaseToPool(grabs.defaultTexture);
    grabs.defaultTexture = nullptr;
    for (auto& entry : grabs.named)
        ReleaseToPool(entry.second);
    grabs.named.clear();
}

void ResetGrabTextures()
{
    GrabTextures& grabs = Grabs();
    grabs.defaultTexture = nullptr;
    grabs.named.clear();
}
}
