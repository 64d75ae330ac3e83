// The Metal device's per-draw state: programs, the cached pipeline and
// depth-stencil states, the raster state, the constants with the per-draw
// built-in matrices, and vertex buffer bindings without repeats.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"

namespace
{
// The engine's compare value is the index, so the order of the entries matters: 0 and 8 both give
// Always, and 4 gives LessEqual.
const uint32_t kCompareFunctions[] = {
    mtl::kCompareFunctionAlways,   mtl::kCompareFunctionNever,        mtl::kCompareFunctionLess,
    mtl::kCompareFunctionEqual,    mtl::kCompareFunctionLessEqual,    mtl::kCompareFunctionGreater,
    mtl::kCompareFunctionNotEqual, mtl::kCompareFunctionGreaterEqual, mtl::kCompareFunctionAlways,
};

// Index 3 increments with a clamp and index 6 with a wrap. Swapping the two would still compile
// but would change what ends up in the stencil buffer at its limits.
const uint32_t kStencilOperations[] = {
    mtl::kStencilOperationKeep,          mtl::kStencilOperationZero,          mtl::kStencilOperationReplace,
    mtl::kStencilOperationIncrementClamp, mtl::kStencilOperationDecrementClamp, mtl::kStencilOperationInvert,
    mtl::kStencilOperationIncrementWrap, mtl::kStencilOperationDecrementWrap,
};

// This follows the engine's numbering, which differs from Metal's own. Ordinary alpha blending,
// for example, uses index 5 for SourceAlpha and index 10 for OneMinusSourceAlpha.
const uint32_t kBlendFactors[] = {
    mtl::kBlendFactorZero,
    mtl::kBlendFactorOne,
    mtl::kBlendFactorDestinationColor,
    mtl::kBlendFactorSourceColor,
    mtl::kBlendFactorOneMinusDestinationColor,
    mtl::kBlendFactorSourceAlpha,
    mtl::kBlendFactorOneMinusSourceColor,
    mtl::kBlendFactorDestinationAlpha,
    mtl::kBlendFactorOneMinusDestinationAlpha,
    mtl::kBlendFactorSourceAlphaSaturated,
    mtl::kBlendFactorOneMinusSourceAlpha,
};

const uint32_t kBlendOperations[] = {
    mtl::kBlendOperationAdd, mtl::kBlendOperationSubtract, mtl::kBlendOperationReverseSubtract,
    mtl::kBlendOperationMin, mtl::kBlendOperationMax,
};

// The table size N is deduced from the argument, so a table can grow without a change here.
// Negative values and values from N up give the fallback: with the nine compare entries, 8 is read
// from the table while 9 and -1 give Always.
template <size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int value, uint32_t otherwise)
{
    return value >= 0 && size_t(value) < N ? table[value] : otherwise;
}

uint32_t MetalCompare(int value) { return Lookup(kCompareFunctions, value, mtl::kCompareFunctionAlways); }
uint32_t MetalStencilOp(int value) { return Lookup(kStencilOperations, value, mtl::kStencilOperationKeep); }
uint32_t MetalBlendFactor(int value) { return Lookup(kBlendFactors, value, mtl::kBlendFactorOne); }
uint32_t MetalBlendOp(int value) { return Lookup(kBlendOperations, value, mtl::kBlendOperationAdd); }

// Any value other than front or back culling, including one the engine does not define, draws both
// faces.
uint32_t MetalCullMode(int value)
{
    switch (value)
    {
    case kCullFront: return mtl::kCullModeFront;
    case kCullBack: return mtl::kCullModeBack;
    default: return mtl::kCullModeNone;
    }
}

// An empty texture gives 0, Metal's invalid pixel format, which in a pipeline descriptor means
// that nothing is attached there.
uint64_t FormatOf(const mtl::Texture& texture) { return texture ? texture.PixelFormat() : 0; }

// Built-in matrix slots of a program.
enum
{
    kSlotMVP = 0,
    kSlotModelView = 1,
    kSlotObjectToWorld = 2,
    kSlotWorldToObject = 3,
    kSlotTransposeModelView = 4,
    kSlotInverseTransposeModelView = 5,
    // Eight texture units take slots 6 to 13 as kSlotTexture0 + unit, so the normal matrix cannot
    // start before 14. The slot numbers are also bit positions in m_UnreadMatrixSlots.
    kSlotTexture0 = 6,
    kSlotNormalMatrix = 14,
};

// Multiplies only the 3x3 rotation and scale part; translation and the bottom row stay as they
// were. With scale false the result is a plain copy.
Matrix4x4f ScaledUpperLeft(const Matrix4x4f& matrix, bool scale, float factor)
{
    Matrix4x4f scaled = matrix;
    if (scale)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                scaled.Get(row, column) *= factor;
    return scaled;
}
}  // namespace

// Failures are told apart by address and not by text, so two programs that fail with the same
// message are each reported, while one that fails in every draw is logged a single time.
void GfxDeviceMetal::ReportOnce(const void* what, const char* message)
{
    if (std::find(m_Reported.begin(), m_Reported.end(), what) != m_Reported.end())
        return;
    m_Reported.push_back(what);
    ErrorString(message);
}

// Gathers what a pipeline is built from into one value for GetPipelineState to search by.
// m_Programs must already hold the programs of this draw, so PrepareDraw calls this only after any
// fixed-function programs were chosen.
GfxDeviceMetal::PipelineKey GfxDeviceMetal::MakePipelineKey(const MetalVertexDescriptorEntry* entry) const
{
    const MetalFrameState& frame = GetMetalFrameState();
    const MetalRenderTargets& targets = frame.targets;
    PipelineKey key;
    key.vertex = m_Programs[kShaderVertex];
    key.fragment = m_Programs[kShaderFragment];
    key.vertexDescriptor = entry;
    key.blend = m_CurrentBlendState;
    // Slots past the target count keep the key's default value, and at most four colour targets
    // are taken.
    for (int i = 0; i < targets.count && i < 4; ++i)
    {
        const RenderSurfaceMetal* surface = targets.colors[i];
        // A missing or placeholder surface counts as format 0, so the pipeline is built without
        // that attachment.
        key.colorFormats[i] = surface != nullptr && !surface->IsPlaceholder() ? FormatOf(surface->texture) : 0;
    }
    const RenderSurfaceMetal* depth = targets.depth;
    key.depthFormat = depth != nullptr && !depth->IsPlaceholder() ? FormatOf(depth->texture) : 0;
    // Stencil comes from the depth surface's second texture and is looked up even when the depth
    // surface is a placeholder.
    key.stencilFormat = depth != nullptr ? FormatOf(depth->secondTexture) : 0;
    // Generated programs carry their own fog; only bound programs take a fog variant.
    const bool bound = m_BoundPrograms[kShaderVertex] != nullptr || m_BoundPrograms[kShaderFragment] != nullptr;
    key.fogMode = bound && m_FogParams.mode > 0 ? m_FogParams.mode : 0;
    const RenderSurfaceMetal* color = targets.colors[0];
    // The first colour target alone decides the sample count; without a texture there, the
    // pipeline is built for one sample.
    key.sampleCount = color != nullptr && color->texture ? int32_t(color->texture.SampleCount()) : 1;
    const MetalDepthState* depthState = m_CurrentDepthState != nullptr ? m_CurrentDepthState : m_DefaultDepthState;
    key.depthWrite = depthState->sourceState.depthWrite;
    key.hasStencil = depth != nullptr && depth->secondTexture ? 1 : 0;
    return key;
}

// Brings the encoder to the state this draw needs and returns false when the draw must be skipped.
// The programs are settled first, then the pipeline is found or built, and only then is the pass
// opened and the constants written, so a skipped draw sends nothing from here. Pipeline,
// depth-stencil and raster state go out only when they changed or when the encoder is new.
bool GfxDeviceMetal::PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBinding& binding)
{
    if (entry == nullptr)
        return false;
    // BuildFixedFunctionKey reads this flag, so it has to be set before the fixed-function
    // programs are selected.
    m_VertexColorPresent = binding.GetChannelOfInput(2) == 2;
    // One missing program is enough to replace both: the selection writes the vertex and the
    // fragment entry together.
    if (m_Programs[kShaderVertex] == nullptr || m_Programs[kShaderFragment] == nullptr)
        SelectFixedFunctionPrograms(binding);
    GpuProgramMetal* vertex = m_Programs[kShaderVertex];
    GpuProgramMetal* fragment = m_Programs[kShaderFragment];
    if (vertex == nullptr || fragment == nullptr)
    {
        ReportOnce(&m_FixedFunctionVertexPrograms, "Metal: a fixed-function program failed to build; its draws are not drawn");
        return false;
    }
    if (!vertex->IsSupported() || !fragment->IsSupported())
    {
        // The program that failed is the one reported, the vertex program first if both did. Its
        // address keeps later draws with it quiet.
        ReportOnce(vertex->IsSupported() ? fragment : vertex,
                   "Metal: a program failed to build; the draws that need it are not drawn");
        return false;
    }
    const PipelineKey key = MakePipelineKey(entry);
    mtl::RenderPipelineState pipeline = GetPipelineState(key);
    if (!pipeline)
    {
        // GetPipelineState stores an entry even for a failed build, so this find succeeds, and the
        // address of the entry stands for the failed key.
        ReportOnce(&m_PipelineStates.find(key)->second,
                          "Metal: a render pipeline state failed to build; its draws are not drawn");
        return false;
    }
    // This has to come before the checks below. It may open a new encoder, and SyncEncoder then
    // clears m_PipelineSent and sets the dirty flags those checks read.
    SetupDrawState(false);
    mtl::RenderCommandEncoder& encoder = Encoder();
    // The flag is needed beside the comparison because a fresh encoder has no pipeline set,
    // whatever the member last held.
    if (!m_PipelineSent || pipeline != m_CurrentPipelineState)
    {
        m_CurrentPipelineState = pipeline;
        m_PipelineSent = true;
        encoder.SetRenderPipelineState(pipeline);
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        DepthStencilKey depthKey;
        depthKey.depth = m_CurrentDepthState != nullptr ? m_CurrentDepthState : m_DefaultDepthState;
        depthKey.stencil = m_CurrentStencilState;
        // The flip is part of the key because GetDepthStencilState may exchange the two faces for
        // it.
        depthKey.invertProjection = m_InvertProjectionMatrix ? 1 : 0;
        encoder.SetDepthStencilState(GetDepthStencilState(depthKey));
        encoder.SetStencilReferenceValue(uint32_t(m_StencilRef));
    }
    if (m_RasterDirty && m_CurrentRasterState != nullptr)
    {
        m_RasterDirty = false;
        const GfxRasterState& raster = m_CurrentRasterState->sourceState;
        encoder.SetCullMode(MetalCullMode(raster.cullMode));
        // With culling off the winding is always clockwise. Otherwise it is counter-clockwise when
        // exactly one of two things fails to hold or both do: if m_Backface equals m_UserBackface,
        // a flipped projection gives counter-clockwise and an unflipped one clockwise; if they
        // differ, it is the reverse.
        const bool counterClockwise =
            raster.cullMode != kCullOff && ((m_Backface == m_UserBackface) == m_InvertProjectionMatrix);
        encoder.SetFrontFacingWinding(counterClockwise ? mtl::kWindingCounterClockwise : mtl::kWindingClockwise);
        encoder.SetDepthBias(float(int32_t(raster.depthBias)), raster.slopeScaledDepthBias, 0.0f);
        encoder.SetTriangleFillMode(m_Wireframe ? mtl::kTriangleFillModeLines : mtl::kTriangleFillModeFill);
    }
    if (key.fogMode > 0)
    {
        // One buffer serves both stages: the vertex stage reads from the fog offset and the
        // fragment stage from 16 bytes further on. With an offset of 256 they start at 256 and
        // 272. It is bound again for each fogged draw, so SyncEncoder has no fog state to reset.
        encoder.SetVertexBuffer(m_FogConstantBuffer, uint64_t(m_FogBufferOffset), 6);
        encoder.SetFragmentBuffer(m_FogConstantBuffer, uint64_t(m_FogBufferOffset) + 16, 1);
        m_FogBufferFrame = m_FrameIndex;
    }
    return true;
}

// Looks at the last pipeline used, then in the cache, and builds one only if both miss. The result
// may be empty when Metal refused the descriptor, so the caller has to test it.
mtl::RenderPipelineState GfxDeviceMetal::GetPipelineState(const PipelineKey& key)
{
    // Runs of draws with the same state end here without a search. m_LastPipeline points into the
    // cache, so it holds only while that entry stays in place.
    if (m_LastPipeline != nullptr && m_LastPipeline->first == key)
        return m_LastPipeline->second;
    auto found = m_PipelineStates.find(key);
    if (found != m_PipelineStates.end())
    {
        m_LastPipeline = &*found;
        return found->second;
    }
    const MetalClasses& classes = GetMetalFrameState().classes;
    mtl::RenderPipelineDescriptor descriptor = mtl::RenderPipelineDescriptor::New(classes.renderPipelineDescriptor);
    descriptor.SetDepthAttachmentPixelFormat(uint32_t(key.depthFormat));
    descriptor.SetStencilAttachmentPixelFormat(uint32_t(key.stencilFormat));
    descriptor.SetSampleCount(uint64_t(key.sampleCount));
    const int count = GetMetalFrameState().targets.count;
    for (int i = 0; i < count && i < 4; ++i)
    {
        mtl::RenderPipelineColorAttachmentDescriptor attachment =
            mtl::RenderPipelineColorAttachmentDescriptor::New(classes.renderPipelineColorAttachmentDescriptor);
        attachment.SetPixelFormat(uint32_t(key.colorFormats[i]));
        if (key.blend != nullptr && key.colorFormats[i] != 0)
        {
            const GfxBlendState& blend = key.blend->sourceState;
            // Replacing the target outright, with all channels written, needs no blending. The
            // write mask is part of the test because it is set only in the branch below; an opaque
            // attachment relies on Metal's default of writing all channels.
            const bool opaque = blend.srcBlend == kBlendOne && blend.dstBlend == kBlendZero &&
                                blend.srcBlendAlpha == kBlendOne && blend.dstBlendAlpha == kBlendZero &&
                                blend.blendOp == kBlendOpAdd && blend.blendOpAlpha == kBlendOpAdd &&
                                blend.renderTargetWriteMask == kColorWriteAll;
            attachment.SetBlendingEnabled(!opaque);
            if (!opaque)
            {
                attachment.SetRGBBlendOperation(MetalBlendOp(blend.blendOp));
                attachment.SetAlphaBlendOperation(MetalBlendOp(blend.blendOpAlpha));
                attachment.SetSourceRGBBlendFactor(MetalBlendFactor(blend.srcBlend));
                attachment.SetSourceAlphaBlendFactor(MetalBlendFactor(blend.srcBlendAlpha));
                attachment.SetDestinationRGBBlendFactor(MetalBlendFactor(blend.dstBlend));
                attachment.SetDestinationAlphaBlendFactor(MetalBlendFactor(blend.dstBlendAlpha));
                attachment.SetWriteMask(blend.renderTargetWriteMask);
            }
        }
        descriptor.SetColorAttachment(i, attachment);
    }
    // Both stages are asked for the same fog mode, so their variants match. Mode 0 is passed for
    // generated programs and for draws without fog.
    descriptor.SetVertexFunction(key.vertex->GetFunctionForFog(key.fogMode));
    descriptor.SetFragmentFunction(key.fragment->GetFunctionForFog(key.fogMode));
    descriptor.SetVertexDescriptor(key.vertexDescriptor->descriptor);
    mtl::Error error;
    mtl::RenderPipelineState state = m_Device.NewRenderPipelineState(descriptor, &error);
    if (error)
        ConsolePrintf("Metal: Error creating pipeline state: %s\n%s\n", error.LocalizedDescription().c_str(),
                      error.LocalizedFailureReason().c_str());
    // An empty state is stored as well, so a descriptor that failed is not built again in every
    // later draw.
    m_LastPipeline = &*m_PipelineStates.emplace(key, state).first;
    return state;
}

// Builds each combination once and keeps it. The key must name a depth state, since that is read
// without a test, while a null stencil state leaves both faces without a stencil descriptor.
mtl::DepthStencilState GfxDeviceMetal::GetDepthStencilState(const DepthStencilKey& key)
{
    auto found = m_DepthStencilStates.find(key);
    if (found != m_DepthStencilStates.end())
        return found->second;
    const MetalClasses& classes = GetMetalFrameState().classes;
    mtl::StencilDescriptor front, back;
    if (key.stencil != nullptr)
    {
        const GfxStencilState& stencil = key.stencil->sourceState;
        // The engine lists the operations as pass, fail, depth fail, and each is handed to its own
        // setter. Both faces share one read mask and one write mask.
        auto make = [&](int compare, int pass, int fail, int depthFail) {
            mtl::StencilDescriptor descriptor = mtl::StencilDescriptor::New(classes.stencilDescriptor);
            descriptor.SetStencilCompareFunction(MetalCompare(compare));
            descriptor.SetStencilFailureOperation(MetalStencilOp(fail));
            descriptor.SetDepthFailureOperation(MetalStencilOp(depthFail));
            descriptor.SetDepthStencilPassOperation(MetalStencilOp(pass));
            descriptor.SetReadMask(stencil.readMask);
            descriptor.SetWriteMask(stencil.writeMask);
            return descriptor;
        };
        // A face whose function is disabled keeps an empty descriptor, and the other face can
        // still have its test.
        if (stencil.stencilFuncFront != kFuncDisabled)
            front = make(stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
                         stencil.stencilZFailOpFront);
        if (stencil.stencilFuncBack != kFuncDisabled)
            back = make(stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                        stencil.stencilZFailOpBack);
    }
    mtl::DepthStencilDescriptor descriptor = mtl::DepthStencilDescriptor::New(classes.depthStencilDescriptor);
    descriptor.SetDepthCompareFunction(MetalCompare(key.depth->sourceState.depthFunc));
    descriptor.SetDepthWriteEnabled(key.depth->sourceState.depthWrite != 0);
    // Before 8.1 the system took the faces the other way round while the projection was flipped.
    const bool swap = !IsSystemVersionAtLeast81() && key.invertProjection != 0;
    descriptor.SetFrontFaceStencil(swap ? back : front);
    descriptor.SetBackFaceStencil(swap ? front : back);
    // The number is the cache size before this state is added, so the first one is labelled
    // DepthState_#0.
    descriptor.SetLabel(FormatString("DepthState_#%i", int(m_DepthStencilStates.size())));
    mtl::DepthStencilState state = m_Device.NewDepthStencilState(descriptor);
    m_DepthStencilStates.emplace(key, state);
    return state;
}

// Binds one of four streams, and skips the call when the encoder already has that buffer at that
// offset. A stream outside 0 to 3 is ignored.
void GfxDeviceMetal::SetVertexBuffer(const mtl::Buffer& buffer, uint64_t offset, int stream)
{
    if (stream < 0 || stream >= 4)
        return;
    // The draw that follows opens the pass anyway; the buffer must reach its encoder.
    EnsureRenderPassMTL();
    // Must run before the comparison: on a new encoder the remembered bindings are stale, and a
    // match with them would leave the stream unbound.
    SyncEncoder();
    if (buffer == m_BoundVertexBuffers[stream] && int64_t(offset) == m_BoundVertexOffsets[stream])
        return;
    m_BoundVertexBuffers[stream] = buffer;
    m_BoundVertexOffsets[stream] = int64_t(offset);
    // Streams 0 to 3 take buffer indices 1 to 4. The dummy colours at 5 and the vertex fog
    // constants at 6 follow them.
    Encoder().SetVertexBuffer(buffer, offset, uint64_t(stream) + 1);
}

void GfxDeviceMetal::BindDummyColorBuffer() { Encoder().SetVertexBuffer(m_DummyColorBuffer, 0, 5); }

void GfxDeviceMetal::AddDrawStats(uint32_t primitives, uint32_t vertices)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    counters.drawCalls += 1;
    counters.triangles += int32_t(primitives);
    counters.primitives += int32_t(primitives);
    counters.vertices += int32_t(vertices);
}

// ---- constants ----

void GfxDeviceMetal::WriteBuiltinMatrices(int stage, GpuProgramMetal&, const ProgramParamSet& params)
{
    // Fills the stage's block with the matrices its program has a place for. Nothing is computed
    // for a slot without a location or for one marked as unread.
    const BuiltinProgramParams& builtins = params.GetBuiltinParams();
    m_BuiltinParamsByShaderType[stage] = &builtins;
    uint8_t* block = m_ConstantRing.StageBlock(stage);
    const int size = m_StageBlockSizes[stage];
    auto write = [&](int slot, const Matrix4x4f& matrix) {
        const int offset = builtins.entries[slot].location;
        // The whole 64-byte matrix has to fit. In a block of 128 bytes offset 64 is the last one
        // accepted, and a block of size 0 takes nothing.
        if (offset >= 0 && offset <= size - 64)
            std::memcpy(block + offset, matrix.GetPtr(), 64);
    };
    const uint32_t unread = m_UnreadMatrixSlots[stage];
    auto used = [&](int slot) { return builtins.entries[slot].location >= 0 && ((unread >> slot) & 1u) == 0; };
    const Matrix4x4f& world = m_WorldMatrix;
    const Matrix4x4f& worldView = m_WorldViewMatrix;
    const bool scale = m_NormalizationMode == 1;
    const float inverseScale = m_BuiltinParamValues.GetInverseScale().w;
    if (used(kSlotMVP))
    {
        Matrix4x4f mvp;
        MultiplyMatrices4x4(GetDeviceProjectionMatrix(), worldView, mvp);
        write(kSlotMVP, mvp);
    }
    if (used(kSlotModelView))
        write(kSlotModelView, worldView);
    if (used(kSlotTransposeModelView))
    {
        Matrix4x4f transposed = worldView;
        write(kSlotTransposeModelView, transposed.Transpose());
    }
    if (used(kSlotInverseTransposeModelView))
    {
        Matrix4x4f inverse;
        // Scaling happens before the inversion, so the inverse carries the reciprocal of the
        // factor. It applies only in normalization mode 1.
        ScaledUpperLeft(worldView, scale, inverseScale).InvertAffine(inverse);
        write(kSlotInverseTransposeModelView, inverse.Transpose());
    }
    if (used(kSlotObjectToWorld))
        write(kSlotObjectToWorld, world);
    if (used(kSlotWorldToObject))
    {
        Matrix4x4f inverse;
        ScaledUpperLeft(world, scale, inverseScale).InvertAffine(inverse);
        write(kSlotWorldToObject, inverse);
    }
    if (used(kSlotNormalMatrix))
    {
        Matrix4x4f normal = ScaledUpperLeft(worldView, scale, inverseScale);
        // Elements 12 to 14 are the translation of this column-major matrix, and a normal must
        // turn with the object but not move with it.
        normal[12] = normal[13] = normal[14] = 0.0f;
        normal[3] = worldView[3];
        normal[7] = worldView[7];
        normal[11] = worldView[11];
        normal[15] = worldView[15];
        write(kSlotNormalMatrix, normal);
    }
    const BuiltinProgramParams::Entry& scaleEntry = builtins.entries[BuiltinProgramParams::kObjectVectorEntry];
    if (scaleEntry.location >= 0)
    {
        // The declared row count limits the copy: three rows copy 12 bytes, and a count outside 1
        // to 4 is brought into that range first.
        const int components = std::clamp(int(scaleEntry.rows), 1, 4);
        if (scaleEntry.location <= size - 4 * components)
            std::memcpy(block + scaleEntry.location, m_BuiltinParamValues.GetInverseScale().GetPtr(),
                        size_t(4 * components));
    }
    static const Matrix4x4f kIdentity = [] {
        Matrix4x4f identity;
        identity.SetIdentity();
        return identity;
    }();
    for (int unit = 0; unit < 8; ++unit)
    {
        if (!used(kSlotTexture0 + unit))
            continue;
        // The units past the count hold the identity; once written, every draw's block carries it forward.
        const uint32_t bit = 1u << unit;
        if (unit >= m_TextureUnitCount)
        {
            // The bit says that the identity is already in this stage's block, so only the first
            // draw after a change writes it.
            if ((m_IdentityTextureMatrices[stage] & bit) == 0)
                write(kSlotTexture0 + unit, kIdentity);
            m_IdentityTextureMatrices[stage] |= bit;
            continue;
        }
        // The unit's own matrix is about to replace the identity, so the bit is cleared; otherwise
        // the identity would not return once the unit falls out of use.
        m_IdentityTextureMatrices[stage] &= ~bit;
        Matrix4x4f matrix = kIdentity;
        const TextureUnit& texture = m_TextureUnits[unit];
        switch (texture.texGen)
        {
        case kTexGenEyeLinear: MultiplyMatrices4x4(texture.matrix, worldView, matrix); break;
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
        {
            // The length of the world matrix's first column is taken as the object's scale and
            // divided out. An object scaled by 2 has a first column of length 2, so the first
            // three columns of world-view are multiplied by 0.5. A zero length leaves them
            // unscaled.
            const Vector3f axis(world[0], world[1], world[2]);
            const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
            matrix = worldView;
            const float factor = length > 0.0f ? 1.0f / length : 1.0f;
            for (int i = 0; i < 12; ++i)
                matrix[i] *= factor;
            matrix[12] = matrix[13] = matrix[14] = 0.0f;
            break;
        }
        case kTexGenDisabled:
        case kTexGenSphereMap:
        case kTexGenObject:
        case 255:
            if (!texture.identity)
                matrix = texture.matrix;
            break;
        // An unknown mode is logged, and the identity set above is still written for the unit.
        default: ErrorString(FormatString("Unknown TexGen mode %d", int(texture.texGen))); break;
        }
        write(kSlotTexture0 + unit, matrix);
    }
}

// Writes the material property values over constants already in the stage's block. It relies on
// SetupDrawState calling it before the draw is committed.
void GfxDeviceMetal::ApplyMaterialOverrides(int stage, const ProgramParamSet& params)
{
    const auto& ids = GetMaterialPropertyIDs();
    if (ids.empty() || params.GetConstantBuffers().empty())
        return;
    // These lists run in parallel with the ids: entry i has sizes[i] floats starting at offsets[i]
    // in the shared values.
    const auto& values = GetMaterialPropertyValues();
    const auto& offsets = GetMaterialPropertyOffsets();
    const auto& sizes = GetMaterialPropertySizes();
    uint8_t* block = m_ConstantRing.StageBlock(stage);
    const int blockSize = m_StageBlockSizes[stage];
    for (size_t i = 0; i < ids.size(); ++i)
    {
        int bufferIndex = -1;
        const ProgramValueParam* param = params.FindValueParam(ids[i], &bufferIndex);
        // Only buffer 0 is the block written here, so names the program lacks or keeps in another
        // buffer are passed over.
        if (param == nullptr || bufferIndex != 0)
            continue;
        const int count = sizes[i];
        const float* source = values.data() + offsets[i];
        if (count == 16)
        {
            // A matrix of another type than float is written as halves.
            const int type = param->type == 0 ? 0 : 3;
            const int bytes = type == 0 ? 64 : 32;
            if (param->index >= 0 && param->index <= blockSize - bytes)
                WriteConstantValues(block + param->index, type, source, 16);
            continue;
        }
        // Only a count of 4 fills the vector. Any other count that gets here supplies its first
        // value, and the remaining components are zero.
        float vector[4] = {source[0], 0.0f, 0.0f, 0.0f};
        if (count == 4)
            std::copy(source, source + 4, vector);
        const int type = param->type == 0 || param->type == 3 || param->type == 4 ? param->type : 1;
        const int columns = std::clamp(int(param->columns), 1, 4);
        // Types 3 and 4 take two bytes per component and the others four, so three columns need 6
        // or 12 bytes. The bounds test below depends on this size.
        const int bytes = type == 3 || type == 4 ? 2 * columns : 4 * columns;
        if (param->index >= 0 && param->index <= blockSize - bytes)
            WriteConstantValues(block + param->index, type, vector, columns);
    }
}

// Drops what is remembered about the encoder once its serial has changed, because a new Metal
// encoder starts without the bindings of the one before. While the serial stays the same it
// returns at once, so it can be called freely.
void GfxDeviceMetal::SyncEncoder()
{
    const uint32_t serial = GetMetalFrameState().encoderSerial;
    if (serial == m_EncoderSerial)
        return;
    m_EncoderSerial = serial;
    ForgetSentTextures();
    m_CurrentPipelineState = mtl::RenderPipelineState();
    m_PipelineSent = false;
    m_DepthStencilDirty = true;
    m_RasterDirty = true;
    for (int stream = 0; stream < 4; ++stream)
    {
        m_BoundVertexBuffers[stream] = mtl::Buffer();
        // An offset of -1 matches no real binding. With 0 here, an empty buffer at offset 0 would
        // look as if it were already bound.
        m_BoundVertexOffsets[stream] = -1;
    }
}

void GfxDeviceMetal::SetupDrawState(bool)
{
    // The order counts: the matrices below need the current world-view, opening the pass may
    // change the encoder serial, and SyncEncoder forgets the sent textures, so they can be sent
    // only after it.
    UpdateWorldView();
    EnsureRenderPassMTL();
    SyncEncoder();
    SendWantedTextures();
    mtl::RenderCommandEncoder& encoder = Encoder();
    for (int stage = 1; stage < kStageCount; ++stage)
    {
        GpuProgramMetal* program = m_Programs[stage];
        // A stage without a program or parameters has no constants to write and is left out of
        // both loops.
        if (program == nullptr || m_ProgramParams[stage] == nullptr)
            continue;
        WriteBuiltinMatrices(stage, *program, *m_ProgramParams[stage]);
        m_ConstantRing.Bind(stage, encoder);
    }
    // Overrides come after the built-in matrices, so a material value wins where both name the
    // same bytes.
    for (int stage = 1; stage < kStageCount; ++stage)
        if (m_Programs[stage] != nullptr && m_ProgramParams[stage] != nullptr)
            ApplyMaterialOverrides(stage, *m_ProgramParams[stage]);
    // Comes last, once both loops have finished writing this draw's constants.
    m_ConstantRing.CommitDraw();
}
