/*
 * Resolves shader-driven state and hands it to the device, choosing the path by the kind of
 * device. The fixed-function setters first ask whether the device is recording: if so they pass
 * the references on unresolved, otherwise they look the values up in the property sheet. Clear
 * picks between the device's own clear and a drawn quad. SetShaders gathers programs, parameter
 * sets and value buffers per program type, and keeps its buffers in static storage from one call
 * to the next.
 */
#include "Runtime/Textures/GraphicsHelper.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"

namespace graphicshelper_detail
{
// Stays null until the shader side installs a setter; ClearWithQuad draws nothing until then.
ClearShaderPassSetter g_ClearPassSetter = nullptr;

// Pairs with the 100.0f depth bound that ClearWithQuad gives to LoadFullScreenOrtho; change the
// two together.
constexpr float kQuadDepth = -100.0f;

// One named property is enough to need a lookup, whether it supplies the whole vector or a single
// component.
bool IsLiteralColor(const Tintforge::ParserColor& color)
{
    return !color.vectorProperty.IsValid() && !color.components[0].property.IsValid() &&
           !color.components[1].property.IsValid() && !color.components[2].property.IsValid() &&
           !color.components[3].property.IsValid();
}

// Inlined into the setters: a set-up resolves five colours.
__attribute__((always_inline)) inline void ResolveColorInto(const Tintforge::ParserColor& color,
                                                            const Tintforge::PropertySheet* properties, float out[4])
{
    // Most fixed-function colours are written out in the shader: copied without resolving them.
    if (IsLiteralColor(color))
    {
        for (int i = 0; i < 4; ++i)
            out[i] = color.components[i].value;
        return;
    }
    const ColorRGBA resolved = GraphicsHelper::ResolveColor(color, properties);
    out[0] = resolved.r;
    out[1] = resolved.g;
    out[2] = resolved.b;
    out[3] = resolved.a;
}

// The size of the bound target: the active render texture, else the screen.
void TargetSize(const GfxDevice& device, int& width, int& height)
{
    if (const RenderTexture* texture = GetActiveRenderTexture())
    {
        width = texture->GetDataWidth();
        height = texture->GetDataHeight();
        return;
    }
    width = device.GetFrameStats().screenWidth;
    height = device.GetFrameStats().screenHeight;
}
}

using namespace graphicshelper_detail;

void SetClearShaderPassSetter(ClearShaderPassSetter setter)
{
    g_ClearPassSetter = setter;
}

namespace GraphicsHelper
{
float ResolveValue(const Tintforge::ParserValue& value, const Tintforge::PropertySheet* properties)
{
    // A reference without a valid property is a literal and never touches the sheet.
    if (!value.property.IsValid())
        return value.value;
    int source = 0;
    return Tintforge::PropertySheet::FindFloat(properties, value.property, source);
}

ColorRGBA ResolveColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties)
{
    // A vector property supplies all four channels and wins over the components, which are then
    // ignored. Without one, each channel resolves on its own, so literals and properties can be
    // mixed.
    if (color.vectorProperty.IsValid())
    {
        int source = 0;
        const Vector4f& vector = Tintforge::PropertySheet::FindVector(properties, color.vectorProperty, source);
        return ColorRGBA(vector.x, vector.y, vector.z, vector.w);
    }
    return ColorRGBA(ResolveValue(color.components[0], properties), ResolveValue(color.components[1], properties),
                     ResolveValue(color.components[2], properties), ResolveValue(color.components[3], properties));
}

void SetBlendState(GfxDevice& device, const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                   const Tintforge::PropertySheet* properties)
{
    // A recorded command keeps the references together with the sheet, so nothing may be resolved
    // on this path.
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, properties);
    else
        device.SetBlendState(state, ResolveValue(alphaRef, properties));
}

void SetMaterial(GfxDevice& device, const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                 const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                 const Tintforge::ParserValue& shininess, const Tintforge::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordSetMaterial(ambient, diffuse, specular, emission, shininess, properties);
        return;
    }
    float colors[4][4];
    ResolveColorInto(ambient, properties, colors[0]);
    ResolveColorInto(diffuse, properties, colors[1]);
    ResolveColorInto(specular, properties, colors[2]);
    ResolveColorInto(emission, properties, colors[3]);
    device.SetMaterial(colors[0], colors[1], colors[2], colors[3], ResolveValue(shininess, properties));
}

void SetColor(GfxDevice& device, const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordSetColor(color, properties);
        return;
    }
    float resolved[4];
    ResolveColorInto(color, properties, resolved);
    device.SetColor(resolved);
}

void SetFog(GfxDevice& device, int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
            const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
            const Tintforge::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordSetFog(mode, start, end, density, color, properties);
        return;
    }
    GfxFogParams fog;
    fog.mode = mode;
    fog.color = ResolveColor(color, properties);
    fog.start = ResolveValue(start, properties);
    fog.end = ResolveValue(end, properties);
    fog.density = ResolveValue(density, properties);
    device.SetFog(fog);
}

void Clear(GfxDevice& device, int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    int viewport[4];
    device.GetViewport(viewport);
    int width = 0, height = 0;
    TargetSize(device, width, height);
    // On a 1920 x 1080 target, the viewport 0, 0, 1920, 1080 counts as whole; 0, 0, 960, 1080 does
    // not, and takes the quad path unless the device can clear any rectangle.
    const bool wholeTarget = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == width && viewport[3] == height;
    if (GetDeviceCaps().hasClearAnyRect || wholeTarget)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearWithQuad(device, clearFlags, color);
}

void ClearWithQuad(GfxDevice& device, int clearFlags, const ColorRGBA& color)
{
    // The setter both selects the shader pass and reports success, so it has to run before
    // anything is drawn. The mask drops flag bits outside kClearAll, which would otherwise give a
    // pass number out of range.
    if (g_ClearPassSetter == nullptr || !g_ClearPassSetter(clearFlags & kClearAll))
        return;
    // A wireframe quad would clear only its edges.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        // The inner block limits the lifetime of this scope, so the full-screen projection is gone
        // before the wireframe state is put back.
        GfxMatricesScope matrices(device);
        LoadFullScreenOrtho(0, device, -1.0f, 100.0f);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        // The corners run from 0 to 1 on both axes, covering the full-screen projection and
        // therefore just the viewport.
        device.ImmediateVertex(0.0f, 0.0f, kQuadDepth);
        device.ImmediateVertex(0.0f, 1.0f, kQuadDepth);
        device.ImmediateVertex(1.0f, 1.0f, kQuadDepth);
        device.ImmediateVertex(1.0f, 0.0f, kQuadDepth);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}
}

namespace GraphicsHelper
{
void SetShaders(GfxDevice& device, Tintforge::SubProgram* const subPrograms[kShaderTypeCount],
                const Tintforge::PropertySheet* properties)
{
    // Empty slots stay null in this and the following arrays, which are all indexed by program
    // type.
    GpuProgram* programs[kShaderTypeCount] = {};
    for (int i = 0; i < kShaderTypeCount; ++i)
        programs[i] = subPrograms[i] != nullptr ? subPrograms[i]->GetGpuProgram() : nullptr;
    // A device without the threadable interface takes the programs and the sheet directly, and
    // none of the value preparation below applies.
    GfxThreadableDevice* threadable = device.AsThreadable();
    if (threadable == nullptr)
    {
        device.SetShadersMainThread(programs, properties);
        return;
    }
    const int renderer = device.GetRenderer();
    const bool byFogMode = renderer == 0 || renderer == kGfxRendererOpenGLES20 ||
                           renderer == kGfxRendererOpenGLES20Alt || renderer == kGfxRendererOpenGLES30;
    // Renderers outside this list always use parameter set 0, whatever fog mode is set.
    const int fogMode = byFogMode ? device.GetFogParams().mode : 0;
    // One buffer per slot, kept between draws so the steady state allocates nothing.
    static std::vector<uint8_t> s_Values[kShaderTypeCount];
    const ProgramParamSet* params[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    // A display list being recorded refreshes the values at each call: it needs their sources.
    const bool recording = device.IsRecording();
    // These live on the stack, so the pointers in sources are valid only until this function
    // returns.
    ParamPropertyRefs refs[kShaderTypeCount];
    ParamPropertyRefs* sources[kShaderTypeCount] = {};
    bool missingTexture = false;
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        Tintforge::SubProgram* sub = subPrograms[i];
        if (sub == nullptr)
            continue;
        // Modes outside 1 to kFogModeCount - 1 fall back to 0, which keeps the index into the
        // parameter sets in range.
        int mode = fogMode > 0 && fogMode < Tintforge::SubProgram::kFogModeCount ? fogMode : 0;
        if (!sub->IsFogParamsFilled(mode))
        {
            // The fog variant is patched once and then marked. If patching fails, the mark is not
            // set, the draw uses set 0, and the next draw with this mode tries again.
            if (threadable->PatchFogForProgram(sub->GetGpuProgram(), mode, sub->GetParams(mode)))
                sub->MarkFogParamsFilled(mode);
            else
                mode = 0;
        }
        ProgramParamSet& set = sub->GetParams(mode);
        // Runs before the buffer size is read and the values are prepared.
        set.EnsureReady();
        std::vector<uint8_t>& values = s_Values[i];
        const size_t size = size_t(std::max(set.GetValueBufferSize(), 0));
        // Buffers only grow, so a small program following a large one reuses the larger buffer.
        if (values.size() < size)
            values.resize(size);
        if (recording)
        {
            refs[i].withSheetValues = true;
            sources[i] = &refs[i];
        }
        // A recording device also needs to know where each value came from and whether a texture
        // was missing; otherwise both arguments are null.
        set.PrepareValues(properties, values.data(), values.data(), sources[i],
                          recording ? &missingTexture : nullptr);
        params[i] = &set;
        // Taken after the resize, which may move the storage. Each slot has its own vector, so
        // later slots cannot invalidate this pointer; the next call that fills the slot overwrites
        // its contents.
        buffers[i] = values.data();
    }
    // The sources go to the device ahead of the SetShadersThreadable call they belong to.
    if (recording)
        threadable->SetShaderValueSources(sources, properties, missingTexture);
    threadable->SetShadersThreadable(programs, params, buffers);
}
}
