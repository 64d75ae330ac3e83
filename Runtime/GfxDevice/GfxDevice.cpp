/*
 * Keeps the device state that no graphics API is needed for and hands the rest to virtual methods
 * of the concrete device. Setters store values in the built-in parameter block, the override
 * vectors or the counters, where the device reads them when it draws; some first compare with what
 * is stored and skip equal work. Vertex buffers hang in a circular list owned by the device, which
 * is walked when their contents must be rebuilt or marked lost. Identifier counters and the
 * installed factory, dispatcher and clock are process-wide, shared by all devices.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Math/Matrix4x4f.h"

namespace gfxdevice_detail
{
std::atomic<uint32_t> g_TextureIDCounter{0};
std::atomic<int32_t> g_RenderSurfaceIDCounter{0};
GpuProgramFactory g_GpuProgramFactory = nullptr;
FrameTimingClock g_FrameTimingClock = &GetTimeSinceStartup;
PluginRenderEventDispatcher g_PluginRenderEventDispatcher = nullptr;

const int kMaxStaticBatchIndices = 49152;

// Shared by the four Record setters below. The call is dropped after the message, so the device's
// state stays as it was.
void LogNoRecording()
{
    ErrorString("GfxDevice does not support recording");
}
}

using namespace gfxdevice_detail;

GfxDevice::GfxDevice()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    InitializeBase();
}

GfxDevice::~GfxDevice()
{
    m_MaterialPropertyIDs.clear();
    m_MaterialPropertyIDs.shrink_to_fit();
    m_MaterialPropertyValues.clear();
    m_MaterialPropertyValues.shrink_to_fit();
    m_MaterialPropertyOffsets = {};
    m_MaterialPropertySizes = {};
    m_MaterialPropertyVectors = {};
    // The list is circular, so it is empty once the head's next element is the head itself. Each
    // pass unlinks the first buffer, and no buffer is left pointing at the head when that is
    // deleted.
    if (m_VBOList != nullptr)
    {
        // The buffers' owners delete them through DeleteVBO; here they only leave the list.
        while (m_VBOList->GetNext() != m_VBOList)
            m_VBOList->GetNext()->RemoveFromList();
        m_VBOList->RemoveFromList();
        delete m_VBOList;
        m_VBOList = nullptr;
    }
    TextureNameMap::Cleanup();
    FreeBatchingBuffers();
}

void GfxDevice::SetActiveRenderTextures(int count, void* const* textures)
{
    // The count is stored as given even when textures is null, which clears all four slots. With a
    // count of 2, slots 2 and 3 become null.
    m_ActiveRenderTextureCount = count;
    for (int i = 0; i < 4; ++i)
        m_ActiveRenderTextures[i] = i < count && textures != nullptr ? textures[i] : nullptr;
}

void GfxDevice::InitializeBase()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    m_InsideFrame = false;
    m_IsRecording = false;
    m_InvertProjectionMatrix = false;
    for (void*& texture : m_ActiveRenderTextures)
        texture = nullptr;
    m_ActiveExtraRenderTexture = nullptr;
    // Pointing each shader type at an empty set lets readers follow the pointer without a null
    // test before any program is set.
    for (const BuiltinProgramParams*& params : m_BuiltinParamsByShaderType)
        params = &m_EmptyBuiltinParams;
    // The second run, from a concrete constructor, must keep the head: a new one would leak the
    // first and lose the buffers already linked to it.
    if (m_VBOList == nullptr)
    {
        m_VBOList = new ListElement();
        m_VBOList->MakeEmptyHead();
    }
    TextureNameMap::Initialize();
}

void GfxDevice::RestoreBuiltinParamDefaults()
{
    // Only the sign is rewritten, from the flag; the projection matrix still holds its own flip.
    // Repeated calls therefore give the same result.
    m_BuiltinParamValues.GetWritableVectorParam(kBuiltinVectorProjectionParams).x = m_InvertProjectionMatrix ? -1.0f : 1.0f;
}

void GfxDevice::BeforePluginRenderEvent()
{
    InvalidateState();
}

void GfxDevice::AfterPluginRenderEvent()
{
    // The callback may have changed GPU state without going through the setters, so a cached value
    // no longer proves that a call can be skipped.
    InvalidateState();
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    // The matrix entries below are toggled, not set, so a repeated call with the same flag would
    // undo the flip. An entry of 1.7 becomes -1.7 on true and returns to 1.7 on false.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.GetWritableVectorParam(kBuiltinVectorProjectionParams).x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kBuiltinMatrixProjection);
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const Tintforge::ParserValue&,
                                    const Tintforge::PropertySheet*)
{
    LogNoRecording();
}

void GfxDevice::RecordSetMaterial(const Tintforge::ParserColor&, const Tintforge::ParserColor&,
                                  const Tintforge::ParserColor&, const Tintforge::ParserColor&,
                                  const Tintforge::ParserValue&, const Tintforge::PropertySheet*)
{
    LogNoRecording();
}

void GfxDevice::RecordSetColor(const Tintforge::ParserColor&, const Tintforge::PropertySheet*)
{
    LogNoRecording();
}

void GfxDevice::RecordSetFog(int, const Tintforge::ParserValue&, const Tintforge::ParserValue&,
                             const Tintforge::ParserValue&, const Tintforge::ParserColor&,
                             const Tintforge::PropertySheet*)
{
    LogNoRecording();
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // A transformType of 5 (binary 101) gives mode 1 with the backface flipped; 2 gives mode 2
    // without the flip.
    const int mode = transformType & 3;
    const bool backface = ((transformType >> 2) & 1) != 0;
    // Draws in a row mostly share their transform type.
    if (!m_NormalizationKnown || mode != m_NormalizationMode || backface != m_NormalizationBackface)
        SetNormalizationBackface(mode, backface);
}

void GfxDevice::SetNormalizationBackface(int normalizationMode, bool backface)
{
    // Recorded before applying, and applied without comparing: callers that want to skip equal
    // values go through SetWorldMatrixAndType, which tests against these three fields.
    m_NormalizationKnown = true;
    m_NormalizationMode = normalizationMode;
    m_NormalizationBackface = backface;
    ApplyNormalizationBackface(normalizationMode, backface);
}

namespace
{
// An entry outside the values is dropped to nothing rather than read past the end.
void OverrideRange(const MaterialPropertyOverrides& properties, int i, int& offset, int& size)
{
    offset = properties.offsets != nullptr ? properties.offsets[i] : i;
    size = properties.sizes != nullptr ? properties.sizes[i] : 1;
    // Comparing size with the room left after offset avoids overflow in offset + size. With 10
    // values, offset 6 and size 4 fit exactly, while offset 8 and size 4 become 0 and 0. The
    // earlier tests ensure that the subtraction does not go negative.
    if (offset < 0 || size < 0 || offset > properties.valueCount || size > properties.valueCount - offset)
        offset = size = 0;
}
}  // namespace

bool GfxDevice::HoldsMaterialProperties(const MaterialPropertyOverrides& properties) const
{
    // The cheap count test comes first and also guarantees that the byte comparisons below stay
    // within both arrays.
    if (static_cast<size_t>(properties.idCount) != m_MaterialPropertyIDs.size() ||
        static_cast<size_t>(properties.valueCount) != m_MaterialPropertyValues.size())
        return false;
    if (properties.idCount > 0 &&
        std::memcmp(properties.ids, m_MaterialPropertyIDs.data(), m_MaterialPropertyIDs.size() * sizeof(int32_t)) != 0)
        return false;
    // Values are compared as bytes, so 0.0 and -0.0 count as different. That costs at most a
    // needless copy, never a missed change.
    if (properties.valueCount > 0 && std::memcmp(properties.values, m_MaterialPropertyValues.data(),
                                                 m_MaterialPropertyValues.size() * sizeof(float)) != 0)
        return false;
    for (int i = 0; i < properties.idCount; ++i)
    {
        int offset = 0, size = 0;
        // The stored ranges are already resolved, so the incoming ones must be resolved the same
        // way before comparing. A block without offsets or sizes thus equals one that spells out
        // offsets 0, 1, 2 with sizes of 1.
        OverrideRange(properties, i, offset, size);
        if (offset != m_MaterialPropertyOffsets[static_cast<size_t>(i)] ||
            size != m_MaterialPropertySizes[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

void GfxDevice::SetMaterialProperties(const MaterialPropertyOverrides& properties)
{
    // Renderers without a block of their own end the previous one's values.
    if (properties.idCount == 0 && properties.valueCount == 0)
    {
        m_MaterialPropertyIDs.clear();
        m_MaterialPropertyValues.clear();
        m_MaterialPropertyOffsets.clear();
        m_MaterialPropertySizes.clear();
        m_MaterialPropertyVectors.clear();
        return;
    }
    // Renderers drawn in a row often hand over equal values (sprites of one texture).
    if (HoldsMaterialProperties(properties))
        return;
    // The ids and values are copied, so the caller's arrays need not outlive the call. The vectors
    // for ids, offsets, sizes and leading components stay parallel: index i means the same
    // property in each.
    m_MaterialPropertyIDs.assign(properties.ids, properties.ids + properties.idCount);
    m_MaterialPropertyValues.assign(properties.values, properties.values + properties.valueCount);
    // Appended rather than resized: blocks are a few entries, and a resize after the clear of a
    // renderer without a block value-initialises each vector before the loop overwrites it.
    m_MaterialPropertyOffsets.clear();
    m_MaterialPropertySizes.clear();
    m_MaterialPropertyVectors.clear();
    for (int i = 0; i < properties.idCount; ++i)
    {
        int offset = 0, size = 0;
        OverrideRange(properties, i, offset, size);
        m_MaterialPropertyOffsets.push_back(offset);
        m_MaterialPropertySizes.push_back(size);
        Vector4f& vector = m_MaterialPropertyVectors.emplace_back();
        // A property of size 2 fills x and y only, and a 16-float matrix contributes just its
        // first four floats; the full range stays reachable through FindMaterialPropertyOverride.
        for (int c = 0; c < 4 && c < size; ++c)
            vector[c] = properties.values[offset + c];
    }
}

bool GfxDevice::FindMaterialPropertyOverride(int32_t id, const float*& outValues, int& outSize) const
{
    // The first entry with the id and a non-empty range wins, so an override dropped as out of
    // range behaves as if it were not set. The pointer handed out leads into the stored values and
    // holds only until the overrides change. On failure the outputs are left untouched.
    for (size_t i = 0; i < m_MaterialPropertyIDs.size(); ++i)
        if (m_MaterialPropertyIDs[i] == id && m_MaterialPropertySizes[i] > 0)
        {
            outValues = m_MaterialPropertyValues.data() + m_MaterialPropertyOffsets[i];
            outSize = m_MaterialPropertySizes[i];
            return true;
        }
    return false;
}

const Vector4f* GfxDevice::FindMaterialPropertyVectorOverride(int32_t id) const
{
    for (size_t i = 0; i < m_MaterialPropertyIDs.size(); ++i)
        if (m_MaterialPropertyIDs[i] == id && m_MaterialPropertySizes[i] > 0)
            return &m_MaterialPropertyVectors[i];
    return nullptr;
}

GpuProgram* GfxDevice::CreateGpuProgram(const char* source, ProgramCreateResult& result)
{
    // Without an installed factory the answer is null and result is not written.
    return g_GpuProgramFactory != nullptr ? g_GpuProgramFactory(source, result) : nullptr;
}

void GfxDevice::DestroyGpuProgram(GpuProgram*& program)
{
    delete program;
    program = nullptr;
}

bool GfxDevice::SetRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth, int mipLevel, int cubeFace)
{
    // The colour array is the address of this call's own parameter, so SetRenderTargets must not
    // keep the pointer after it returns.
    return SetRenderTargets(1, &color, depth, mipLevel, cubeFace);
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    const int maxSize = GetDeviceCaps().maxRenderBufferSize;
    return width <= maxSize && height <= maxSize;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the value before the addition; adding 1 makes the first identifier 1 and
    // leaves 0 free to mean none.
    return g_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

int32_t GfxDevice::CreateRenderSurfaceID()
{
    return g_RenderSurfaceIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, uint64_t nativeObject)
{
    TextureNameMap::Register(texture, nativeObject);
}

uint32_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    // The map holds 64-bit objects; only the low 32 bits are returned.
    return uint32_t(TextureNameMap::Lookup(texture));
}

void GfxDevice::SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                                 int valueCount)
{
    // Entries and values are tested separately, so a call may add just one of them.
    if (entries != nullptr && entryCount > 0)
        m_PendingPropertyEntries.insert(m_PendingPropertyEntries.end(), entries, entries + entryCount);
    if (values != nullptr && valueCount > 0)
        m_PendingPropertyValues.insert(m_PendingPropertyValues.end(), values, values + valueCount);
}

void GfxDevice::ClearPendingPropertyBlock()
{
    m_PendingPropertyEntries.clear();
    m_PendingPropertyValues.clear();
}

void GfxDevice::QueryTextureInfo(TextureID, int, int, int, int, int, int32_t out[2])
{
    out[0] = 1;
    out[1] = 1;
}

void GfxDevice::CreateExtensionHandles(int count, const int32_t*, uint64_t* handles)
{
    // A null array is accepted and nothing is written; otherwise each handle becomes 0, which
    // stands for none.
    for (int i = 0; handles != nullptr && i < count; ++i)
        handles[i] = 0;
}

void GfxDevice::DestroyExtensionHandles(int count, uint64_t* handles)
{
    for (int i = 0; handles != nullptr && i < count; ++i)
        handles[i] = 0;
}

void GfxDevice::IssuePluginRenderEvent(int eventID)
{
    // Without a dispatcher the event is dropped silently.
    if (g_PluginRenderEventDispatcher != nullptr)
        g_PluginRenderEventDispatcher(eventID);
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetCounters();
}

void GfxDevice::BeginFrameTiming()
{
    m_Stats.timingActive = true;
    m_Stats.timingStart = g_FrameTimingClock();
}

void GfxDevice::EndFrameTiming()
{
    m_Stats.timingActive = false;
    // Time adds up over several begin and end pairs: spans of 0.010 and 0.006 seconds give 0.016.
    // The subtraction is done in double and only the short difference is narrowed, which keeps
    // precision when the clock has run for long.
    m_Stats.frameTime += float(g_FrameTimingClock() - m_Stats.timingStart);
}

void GfxDevice::SaveFrameStats()
{
    // There is a single save slot, so a second save before the restore replaces the first.
    // Counting done between save and restore is discarded by the restore.
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreFrameStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

void GfxDevice::AddBatchingStats(int batchedTriangles, int batchedVertices, int batchedDrawCalls)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    // One call stands for one finished batch: merging 12 draws adds 1 to batches and 12 to
    // batchedDrawCalls.
    counters.batches += 1;
    counters.batchedDrawCalls += batchedDrawCalls;
    counters.batchedPrimitives += batchedTriangles;
    counters.batchedVertices += batchedVertices;
}

void GfxDevice::SetupLightParams(int index, const VertexLight& light)
{
    // Positions and directions are stored in view space, so the view matrix must be set before
    // this runs, and the lights set up again after it changes.
    const Matrix4x4f& view = m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
    m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightColor0 + index,
                                        Vector4f(light.color.r, light.color.g, light.color.b, light.color.a));
    Vector4f position;
    if (light.type == kVertexLightDirectional)
    {
        // A directional light carries its direction in position. It is negated to point towards
        // the light, and w = 0 marks it as a direction: with an identity view, (0, -1, 0) becomes
        // (0, 1, 0, 0). Other lights keep a point with w = 1.
        const Vector3f direction = view.MultiplyVector3(light.position);
        position = Vector4f(-direction.x, -direction.y, -direction.z, 0.0f);
    }
    else
        position = Vector4f(view.MultiplyPoint3(light.position), 1.0f);
    m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightPosition0 + index, position);

    const float rangeSquared = light.range * light.range;
    if (light.spotAngle > 0.0f)
    {
        const Vector3f direction = view.MultiplyVector3(light.spotDirection);
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorSpotDirection0 + index,
                                            Vector4f(-direction.x, -direction.y, -direction.z, 0.0f));
        // The full cone angle goes from degrees to radians. For 60 degrees, cosHalf is cos 30 =
        // 0.866 and cosQuarter is cos 15 = 0.966, so inverse is about 10.01. For a cosine c, (c -
        // cosHalf) * inverse then rises from 0 at the cone's edge to 1 at half that angle from the
        // axis.
        const float angle = light.spotAngle / 360.0f * 2.0f * 3.1415927f;
        const float cosQuarter = std::cos(0.25f * angle);
        const float cosHalf = std::cos(0.5f * angle);
        const float difference = cosQuarter - cosHalf;
        // For a very narrow cone both cosines can round to the same float; 1 is used then instead
        // of dividing by zero.
        const float inverse = difference == 0.0f ? 1.0f : 1.0f / difference;
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightAtten0 + index,
                                            Vector4f(cosHalf, inverse, light.quadraticAttenuation, rangeSquared));
    }
    else
    {
        // Written for lights without a cone too, so that values of an earlier spot light at this
        // index do not linger. A threshold of -1 is the lowest cosine, which leaves no direction
        // outside.
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorSpotDirection0 + index, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightAtten0 + index,
                                            Vector4f(-1.0f, 1.0f, light.quadraticAttenuation, rangeSquared));
    }
}

void GfxDevice::RegisterVBO(VBO* vbo)
{
    // The head must not be inserted into its own list. New buffers go right after the head, so
    // walks meet the newest first.
    if (vbo == nullptr || static_cast<ListElement*>(vbo) == m_VBOList)
        return;
    vbo->InsertAfter(*m_VBOList);
}

void GfxDevice::UnregisterVBO(VBO* vbo)
{
    if (vbo != nullptr)
        vbo->RemoveFromList();
}

void GfxDevice::RecreateAllBuffers()
{
    // The next element is read after the call, so RecreateBuffers must leave its buffer linked.
    // The cast relies on every element but the head being a VBO, which holds because RegisterVBO
    // is the way in.
    for (ListElement* element = m_VBOList->GetNext(); element != m_VBOList; element = element->GetNext())
        static_cast<VBO*>(element)->RecreateBuffers();
    GetDynamicVBO().RecreateBuffers();
}

void GfxDevice::MarkAllVBOsLost()
{
    // As in RecreateAllBuffers, the buffer must still be linked when the walk moves on.
    for (ListElement* element = m_VBOList->GetNext(); element != m_VBOList; element = element->GetNext())
        static_cast<VBO*>(element)->MarkBuffersLost();
}

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const[kShaderTypeCount], const Tintforge::PropertySheet*)
{
    // Nothing is bound here: a threadable device takes its programs through SetShadersThreadable,
    // with parameter sets and values already prepared.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void MakeDeviceProjectionMatrix(Matrix4x4f& matrix, bool openGLConvention, bool invertY)
{
    // The OpenGL convention returns before invertY is looked at, so the flip has no effect there.
    if (openGLConvention)
        return;
    if (invertY)
    {
        matrix[1] = -matrix[1];
        matrix[5] = -matrix[5];
        matrix[9] = -matrix[9];
        matrix[13] = -matrix[13];
    }
    // Computes z' = 0.5z + 0.5w, so z = -w becomes 0 and z = w stays w, which is depth 0 to 1
    // after the divide. Apply it once per matrix: a second pass would squeeze depth into 0.5 to 1.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

bool GetInvertProjectionMatrix()
{
    const GfxDevice* device = GetGfxDevice();
    // Callers may ask before a device is installed, hence the null test.
    return device != nullptr && device->GetInvertProjectionMatrix();
}

int GetMaxStaticBatchIndices()
{
    return kMaxStaticBatchIndices;
}

const char* GetGpuSupportMessage()
{
    return "";
}

void SetGpuProgramFactory(GpuProgramFactory factory)
{
    // Read at each CreateGpuProgram call, so it has to be installed before the first program is
    // created.
    g_GpuProgramFactory = factory;
}

void SetPluginRenderEventDispatcher(PluginRenderEventDispatcher dispatcher)
{
    g_PluginRenderEventDispatcher = dispatcher;
}

void SetFrameTimingClock(FrameTimingClock clock)
{
    // The pointer is never left null, which is why frame timing calls it without a test. Switching
    // clocks between BeginFrameTiming and EndFrameTiming would subtract readings of two different
    // clocks.
    g_FrameTimingClock = clock != nullptr ? clock : &GetTimeSinceStartup;
}
