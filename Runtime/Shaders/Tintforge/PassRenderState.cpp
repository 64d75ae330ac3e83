/*
 * Turns the parsed state of a pass into device state objects and sets them, with fog, material and
 * programs, for each draw. FillFromParser copies the values and builds a first cache entry under
 * key 0; CollectDependencies then notes which properties feed the device states, and SetProgram
 * fills the program slots. Apply finds the cache entry for its key, or makes one from the sheet
 * when the states depend on properties outside the default sheet. Values that are cheap to send,
 * such as the stencil reference and colours, are resolved at each draw and stay out of the cache.
 */
#include "Runtime/Shaders/Tintforge/PassRenderState.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Hash.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SortedIntSet.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserPassState.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/PropertyReferences.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/GraphicsHelper.h"

namespace Tintforge
{
namespace
{
const uint32_t kHashSeed = 0x9747B28Cu;

// A literal stays; a property reference keeps only the property.
ParserValue CopyValue(const ParserValue& value)
{
    ParserValue result = value;
    // Resolve ignores the literal of a value that refers to a property, so clearing it loses
    // nothing.
    if (value.property.IsValid())
        result.value = 0.0f;
    return result;
}

ParserColor CopyColor(const ParserColor& color)
{
    ParserColor result;
    // A vector property supplies the whole colour, so the components keep their defaults. Without
    // one, each component can be a literal or a property of its own.
    if (color.vectorProperty.IsValid())
    {
        result.vectorProperty = color.vectorProperty;
        return result;
    }
    for (int i = 0; i < 4; ++i)
        result.components[i] = CopyValue(color.components[i]);
    return result;
}

StencilOpSet CopyStencil(const ParserStencilOp& op)
{
    StencilOpSet set;
    set.comp = CopyValue(op.comp);
    set.pass = CopyValue(op.pass);
    set.fail = CopyValue(op.fail);
    set.zFail = CopyValue(op.zFail);
    return set;
}

float Resolve(const ParserValue& value, const PropertySheet* sheet)
{
    if (!value.property.IsValid())
        return value.value;
    int source = 0;
    return PropertySheet::FindFloat(sheet, value.property, source);
}

// NaN counts as 0 and values saturate, so outside data cannot make the conversion undefined.
int ToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float this constant rounds up to 2147483648, so the test catches exactly the values too
    // large for int. The next lower float, 2147483520, still converts.
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int(value);
}

// Clamping before the callers narrow to uint8_t keeps a bad value in range: a blend factor of 300
// becomes 10, where a plain cast would wrap it to 44.
int ResolveClamped(const ParserValue& value, const PropertySheet* sheet, int low, int high)
{
    return std::clamp(ToInt(Resolve(value, sheet)), low, high);
}

void FillSide(const StencilOpSet& set, const PropertySheet* sheet, uint8_t& comp, uint8_t& pass, uint8_t& fail,
              uint8_t& zFail, bool& enabled)
{
    // A default side leaves the device defaults in place. The flag is set but never cleared here,
    // so stencil is enabled when either of the two sides filled in turn needs it.
    if (set.IsDefault())
        return;
    comp = uint8_t(ResolveClamped(set.comp, sheet, 0, 8));
    pass = uint8_t(ResolveClamped(set.pass, sheet, 0, 7));
    fail = uint8_t(ResolveClamped(set.fail, sheet, 0, 7));
    zFail = uint8_t(ResolveClamped(set.zFail, sheet, 0, 7));
    enabled = true;
}

// Keeps each ID once, in the order first met, which is also the order HashStateProperties reads
// the values in. One property missing from the default sheet, or a null sheet, sets outside for
// the whole pass.
void AddDependency(const ParserValue& value, const PropertySheet* defaultSheet, std::vector<int32_t>& ids,
                   bool& outside)
{
    if (!IsPlainProperty(value.property))
        return;
    if (std::find(ids.begin(), ids.end(), value.property.index) == ids.end())
        ids.push_back(value.property.index);
    if (defaultSheet == nullptr || !defaultSheet->HasProperty(value.property))
        outside = true;
}
}

StencilOpSet::StencilOpSet() : comp(MakeParserValue(8)), pass(MakeParserValue(0)), fail(MakeParserValue(0)),
                               zFail(MakeParserValue(0))
{
}

// Must agree with the constructor's values. A property reference never counts as default, even if
// it would resolve to the same numbers, because its value can change with the sheet.
bool StencilOpSet::IsDefault() const
{
    return !comp.property.IsValid() && comp.value == 8.0f && !pass.property.IsValid() && pass.value == 0.0f &&
           !fail.property.IsValid() && fail.value == 0.0f && !zFail.property.IsValid() && zFail.value == 0.0f;
}

PassRenderState::PassRenderState()
    : color(MakeParserColor(0, 0, 0, 1)), diffuse(MakeParserColor(0, 0, 0, 1)), ambient(MakeParserColor(0, 0, 0, 1)),
      specular(MakeParserColor(0, 0, 0, 1)), emission(MakeParserColor(0, 0, 0, 1)), fogEnd(MakeParserValue(1)),
      fogDensity(MakeParserValue(1)), fogColor(MakeParserColor(0, 0, 0, 0)), stencilReadMask(MakeParserValue(255)),
      stencilWriteMask(MakeParserValue(255))
{
}

PassRenderState::~PassRenderState()
{
    ReleasePrograms();
}

void PassRenderState::FillFromParser(const ParserPassState& state, std::vector<int32_t>& subShaderPropertyIDs,
                                     SortedIntSet& passPropertyIDs)
{
    alphaTestRef = CopyValue(state.alphaTestRef);
    shininess = CopyValue(state.shininess);
    color = CopyColor(state.color);
    diffuse = CopyColor(state.diffuse);
    ambient = CopyColor(state.ambient);
    specular = CopyColor(state.specular);
    emission = CopyColor(state.emission);
    stencilRef = CopyValue(state.stencilRef);
    lighting = state.lighting;
    separateSpecular = state.separateSpecular;
    fogStart = CopyValue(state.fogStart);
    fogEnd = CopyValue(state.fogEnd);
    fogDensity = CopyValue(state.fogDensity);
    fogColor = CopyColor(state.fogColor);
    fogMode = state.fogMode;
    colorMaterial = state.colorMaterial;
    srcBlend = CopyValue(state.srcBlend);
    dstBlend = CopyValue(state.dstBlend);
    srcBlendAlpha = CopyValue(state.srcBlendAlpha);
    dstBlendAlpha = CopyValue(state.dstBlendAlpha);
    blendOp = CopyValue(state.blendOp);
    blendOpAlpha = CopyValue(state.blendOpAlpha);
    colorMask = CopyValue(state.colorMask);
    alphaTest = CopyValue(state.alphaTest);
    alphaToMask = CopyValue(state.alphaToMask);
    zWrite = CopyValue(state.zWrite);
    zTest = CopyValue(state.zTest);
    cull = CopyValue(state.cull);
    offsetUnits = CopyValue(state.offsetUnits);
    offsetFactor = CopyValue(state.offsetFactor);
    stencilReadMask = CopyValue(state.stencilReadMask);
    stencilWriteMask = CopyValue(state.stencilWriteMask);
    stencilOp = CopyStencil(state.stencilOp);
    stencilOpFront = CopyStencil(state.stencilOpFront);
    stencilOpBack = CopyStencil(state.stencilOpBack);

    // The properties counted here are those read again at each draw. The ones baked into device
    // states are gathered by CollectDependencies instead.
    CountPropertyReference(shininess.property, 4, subShaderPropertyIDs, passPropertyIDs);
    for (const ParserColor* c : {&color, &diffuse, &ambient, &specular, &emission, &fogColor})
        CountColorReference(*c, subShaderPropertyIDs, passPropertyIDs);
    for (const ParserValue* v : {&fogStart, &fogEnd, &fogDensity, &stencilRef, &alphaTestRef})
        CountPropertyReference(v->property, 4, subShaderPropertyIDs, passPropertyIDs);

    // This becomes the front entry of the cache, resolved from the global properties. IsSupported
    // judges the pass by it, and Apply falls back to it for an unknown key.
    CreateDeviceStates(0, &GetGlobalProperties());
}

// The pointer leads into the vector, so a later CreateDeviceStates can invalidate it. Look the
// entry up after creating, as Apply does.
const PassRenderState::CacheEntry* PassRenderState::FindCacheEntry(int32_t key) const
{
    for (const CacheEntry& entry : m_Cache)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

void PassRenderState::CreateDeviceStates(int32_t key, const PropertySheet* sheet)
{
    if (FindCacheEntry(key) != nullptr)
        return;
    GfxBlendState blend;
    blend.srcBlend = uint8_t(ResolveClamped(srcBlend, sheet, 0, 10));
    blend.dstBlend = uint8_t(ResolveClamped(dstBlend, sheet, 0, 10));
    blend.srcBlendAlpha = uint8_t(ResolveClamped(srcBlendAlpha, sheet, 0, 10));
    blend.dstBlendAlpha = uint8_t(ResolveClamped(dstBlendAlpha, sheet, 0, 10));
    blend.blendOp = uint8_t(ResolveClamped(blendOp, sheet, 0, 20));
    blend.blendOpAlpha = uint8_t(ResolveClamped(blendOpAlpha, sheet, 0, 20));
    blend.renderTargetWriteMask = uint8_t(ResolveClamped(colorMask, sheet, 0, 15));
    blend.alphaTest = uint8_t(ResolveClamped(alphaTest, sheet, 0, 8));

    GfxDepthState depth;
    depth.depthWrite = Resolve(zWrite, sheet) != 0.0f ? 1 : 0;
    depth.depthFunc = uint8_t(ResolveClamped(zTest, sheet, 0, 8));

    GfxRasterState raster;
    raster.cullMode = ResolveClamped(cull, sheet, 0, 2);
    // Units are cut to a whole number while the factor keeps its fraction: 1.5 gives a depthBias
    // of 1 but would stay 1.5 as the slope value.
    raster.depthBias = float(ToInt(Resolve(offsetUnits, sheet)));
    raster.slopeScaledDepthBias = Resolve(offsetFactor, sheet);

    GfxStencilState stencil;
    // The masks keep their low eight bits and are not clamped, so -1 gives 255 and 256 gives 0.
    stencil.readMask = uint8_t(ToInt(Resolve(stencilReadMask, sheet)) & 0xFF);
    stencil.writeMask = uint8_t(ToInt(Resolve(stencilWriteMask, sheet)) & 0xFF);
    const StencilOpSet* front = &stencilOpFront;
    const StencilOpSet* back = &stencilOpBack;
    // A shared stencilOp replaces the side-specific sets according to the cull mode: both sides
    // for 0, the back for 1 and the front for 2. A side that is not replaced keeps its own set.
    // This needs the resolved cull mode, so raster is filled first.
    if (!stencilOp.IsDefault())
    {
        if (raster.cullMode == 1)
            back = &stencilOp;
        else if (raster.cullMode == 0)
            front = back = &stencilOp;
        else
            front = &stencilOp;
    }
    bool enabled = false;
    FillSide(*front, sheet, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
             stencil.stencilZFailOpFront, enabled);
    FillSide(*back, sheet, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
             stencil.stencilZFailOpBack, enabled);
    stencil.stencilEnable = enabled ? 1 : 0;

    CacheEntry entry;
    entry.key = key;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
    {
        entry.blend = device->CreateBlendState(blend);
        entry.depth = device->CreateDepthState(depth);
        entry.raster = device->CreateRasterState(raster);
        entry.stencil = device->CreateStencilState(stencil);
    }
    m_Cache.push_back(entry);
}

// Starts from an empty list, so it can run again after the state changes. The IDs are also merged
// into shaderIDs, without duplicates, so that one list can cover several passes.
void PassRenderState::CollectDependencies(const PropertySheet* defaultSheet, std::vector<int32_t>& shaderIDs)
{
    m_DependencyIDs.clear();
    m_DependsOnOutside = false;
    const ParserValue* values[] = {&alphaTest, &srcBlend, &dstBlend, &srcBlendAlpha, &dstBlendAlpha, &colorMask,
                                   &alphaToMask, &blendOp, &blendOpAlpha, &zWrite, &zTest, &cull, &offsetUnits,
                                   &offsetFactor, &stencilReadMask, &stencilWriteMask};
    for (const ParserValue* value : values)
        AddDependency(*value, defaultSheet, m_DependencyIDs, m_DependsOnOutside);
    for (const StencilOpSet* set : {&stencilOp, &stencilOpFront, &stencilOpBack})
        for (const ParserValue* value : {&set->comp, &set->pass, &set->fail, &set->zFail})
            AddDependency(*value, defaultSheet, m_DependencyIDs, m_DependsOnOutside);
    for (int32_t id : m_DependencyIDs)
        if (std::find(shaderIDs.begin(), shaderIDs.end(), id) == shaderIDs.end())
            shaderIDs.push_back(id);
}

// Returns the channels the program reads, or 0 when it was not taken. An unusable program leaves
// the slot as it was and makes IsSupported return false from then on.
uint32_t PassRenderState::SetProgram(int programType, Program* program)
{
    if (program == nullptr || programType < 0 || programType >= kProgramSlotCount)
        return 0;
    if (!program->IsUsable())
    {
        m_UnusableProgram = true;
        return 0;
    }
    // The new reference is taken before the old one is released. If the same program is set again
    // with a count of 1, it goes to 2 and back to 1; the reverse order would reach 0 in between.
    program->AddRef();
    if (m_Programs[programType] != nullptr)
        m_Programs[programType]->Release();
    m_Programs[programType] = program;
    return program->GetChannelsMask();
}

bool PassRenderState::IsSupported() const
{
    if (m_UnusableProgram)
        return false;
    // Without an entry or a blend state there is nothing to test against the device limits, so the
    // pass counts as supported.
    if (m_Cache.empty() || m_Cache.front().blend == nullptr)
        return true;
    const GfxBlendState& blend = m_Cache.front().blend->sourceState;
    const DeviceCaps& caps = GetDeviceCaps();
    const bool colorFactor = blend.srcBlend == 3 || blend.srcBlend == 6 || blend.dstBlend == 2 || blend.dstBlend == 4;
    if (colorFactor && !caps.hasBlendColorFactors)
        return false;
    if (!caps.hasSeparateAlphaBlend &&
        (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
         blend.blendOpAlpha != blend.blendOp))
        return false;
    // Colour and alpha operations are both tested: 1 and 2 need subtract support, 3 and 4 need
    // min/max support.
    for (int op : {int(blend.blendOp), int(blend.blendOpAlpha)})
    {
        if ((op == 1 || op == 2) && !caps.hasBlendSubtract)
            return false;
        if ((op == 3 || op == 4) && !caps.hasBlendMinMax)
            return false;
    }
    if (blend.blendOp >= 5 && !caps.hasBlendLogicOps)
        return false;
    return true;
}

// Picks the variant of each slot for the global keywords. If one slot reports a fallback, or a
// GLSL fragment program has no vertex program beside it, all slots are replaced together, so the
// shader's variants are never mixed with those of the error shader.
void PassRenderState::SelectPrograms(int32_t shaderInstanceID, SubProgram* outPrograms[kProgramSlotCount]) const
{
    const uint64_t keywords = GetGlobalShaderKeywords().mask;
    bool fallback = false;
    for (int i = 0; i < kProgramSlotCount; ++i)
    {
        outPrograms[i] = nullptr;
        if (m_Programs[i] == nullptr)
            continue;
        bool slotFallback = false;
        outPrograms[i] = m_Programs[i]->GetVariant(keywords, &slotFallback);
        fallback = fallback || slotFallback;
    }
    SubProgram* vertex = outPrograms[1];
    SubProgram* fragment = outPrograms[2];
    const bool fragmentWithoutVertex = vertex == nullptr && fragment != nullptr &&
                                       fragment->GetGpuProgram() != nullptr &&
                                       fragment->GetGpuProgram()->GetKind() == kGpuProgramKindGLSL;
    if (!fallback && !fragmentWithoutVertex)
        return;
    IntShader* errorShader = GetErrorShaderRuntime();
    const SubShader* sub = errorShader != nullptr ? errorShader->FindSubShader(errorShader->activeSubShader) : nullptr;
    // If the error shader, its subshader or its first pass is absent, every slot ends up null.
    // Otherwise the first variant is used whatever the keywords.
    const Pass* pass = sub != nullptr && sub->GetPassCount() > 0 ? sub->GetPass(0) : nullptr;
    for (int i = 0; i < kProgramSlotCount; ++i)
    {
        const Program* program = pass != nullptr ? pass->renderState.GetProgram(i) : nullptr;
        outPrograms[i] = program != nullptr && program->GetVariantCount() > 0 ? program->GetVariantAt(0) : nullptr;
    }
    NoteShaderDrewWithErrorShader(shaderInstanceID);
}

const VertexChannelBinding* PassRenderState::Apply(int32_t key, const PropertySheet* sheet, int32_t shaderInstanceID)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    // A fogMode of -1 means the pass sets none and follows the global mode.
    const int mode = fogMode == -1 ? GetGlobalFogMode() : fogMode;
    if (mode == 0)
        device->DisableFog();
    else
        GraphicsHelper::SetFog(*device, mode, fogStart, fogEnd, fogDensity, fogColor, sheet);

    // A fixed-function pass has no program in any slot, so nothing to select or fall back from.
    SubProgram* programs[kProgramSlotCount] = {};
    if (HasPrograms())
        SelectPrograms(shaderInstanceID, programs);
    GraphicsHelper::SetShaders(*device, programs, sheet);

    device->SetLightingFlags(lighting, separateSpecular, colorMaterial);
    // Fixed-function vertex processing can read the material even with lighting off, so it is
    // skipped only for an unlit pass with a vertex program.
    if (lighting || m_Programs[1] == nullptr)
        GraphicsHelper::SetMaterial(*device, ambient, diffuse, specular, emission, shininess, sheet);
    GraphicsHelper::SetColor(*device, color, sheet);

    // The caller's key cannot be relied on once a property lies outside the default sheet. The key
    // is rebuilt from this pass's own dependency values, so draws with equal values share an entry
    // and a new combination adds one.
    if (m_DependsOnOutside)
    {
        key = HashStateProperties(m_DependencyIDs, sheet);
        CreateDeviceStates(key, sheet);
    }
    const CacheEntry* entry = FindCacheEntry(key);
    if (entry == nullptr)
    {
        // An unknown key gets new states only when the cache is empty; otherwise the front entry
        // is used. Callers that want states for their own key must create them beforehand.
        if (m_Cache.empty())
            CreateDeviceStates(key, sheet);
        entry = &m_Cache.front();
    }
    GraphicsHelper::SetBlendState(*device, entry->blend, alphaTestRef, sheet);
    device->SetDepthState(entry->depth);
    device->SetRasterState(entry->raster);
    // The reference is passed beside the cached state, so changing it needs no new state object.
    // With the switch off, the stencil state already on the device stays.
    if (GetPassStencilSwitch())
        device->SetStencilState(entry->stencil, ToInt(Resolve(stencilRef, sheet)));
    // These are the channels of the selected variant, so after a fallback they belong to the error
    // shader. Null tells ApplyPass to use the pass's own.
    if (programs[1] != nullptr && programs[1]->HasChannels())
        return &programs[1]->GetChannels();
    return nullptr;
}

// The comma expression calls GetChannelsMask first and drops its result; the answer comes from
// HasShadowVariants alone.
bool PassRenderState::UsesShadowKeywords() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && (program->GetChannelsMask(), program->HasShadowVariants()))
            return true;
    return false;
}

void PassRenderState::ReleasePrograms()
{
    // The loop variable is a reference to the slot, so clearing it empties the array and a second
    // call releases nothing twice.
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

// Builds a cache key from the current values, so both the values and the order of the IDs matter.
// Up to 256 values fit on the stack; 257 or more go to the heap.
int32_t HashStateProperties(const std::vector<int32_t>& ids, const PropertySheet* sheet)
{
    // No dependencies gives 0, the key of the entry FillFromParser creates, so such a pass keeps
    // using its first states.
    if (ids.empty())
        return 0;
    float stackValues[256];
    std::vector<float> heapValues;
    float* values = stackValues;
    if (ids.size() > 256)
    {
        heapValues.resize(ids.size());
        values = heapValues.data();
    }
    for (size_t i = 0; i < ids.size(); ++i)
    {
        int source = 0;
        values[i] = PropertySheet::FindFloat(sheet, FastPropertyName(ids[i]), source);
    }
    // The raw float bytes are hashed, so 0.0 and -0.0 give different input although they compare
    // equal.
    return int32_t(MurmurHash2A(values, ids.size() * sizeof(float), kHashSeed));
}
}
