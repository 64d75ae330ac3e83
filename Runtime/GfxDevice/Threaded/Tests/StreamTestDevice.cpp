/*
 * Turns calls on the test device, its buffers and its dynamic buffer into records in one shared
 * list. StreamTestVBO and StreamTestDynamicVBO log through the device they refer to, so uploads,
 * draws and state changes keep the order in which they were made. Log appends a record whose
 * fields the caller then fills, and LogValues does both for plain integers. Results such as
 * handles and pixels are computed from the arguments alone, which makes them repeatable.
 * Transcript finally joins the records into text.
 */
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"

#include <cstring>

#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/VertexData/VertexData.h"

void StreamTestVBO::UpdateVertexData(const VertexData& vertexData)
{
    const uint8_t* data = vertexData.GetDataPtr();
    // Null data gives an empty range, so a description without bytes clears the copy instead of
    // reading through the pointer.
    vertices.assign(data, data + (data != nullptr ? vertexData.GetDataSize() : 0));
    // The stream layout is kept because MapVertexStream later finds each stream's offset and
    // stride in it.
    memcpy(m_Streams, vertexData.GetStreams(), sizeof(m_Streams));
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.UpdateVertexData");
    call.ints[0] = int(vertexData.GetVertexCount());
    call.ints[1] = int(vertexData.GetChannelMask());
    call.data = vertices;
}

void StreamTestVBO::UpdateIndexData(const IndexBufferData& indexData)
{
    // As with the vertices, null indices empty the copy, yet the count logged below is the one the
    // caller passed.
    indices.assign(indexData.indices, indexData.indices + (indexData.indices != nullptr ? indexData.count : 0));
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.UpdateIndexData");
    call.ints[0] = indexData.count;
    // Indices are logged as raw bytes, two for each: 6 indices give 12 bytes.
    call.data.assign(reinterpret_cast<const uint8_t*>(indices.data()),
                     reinterpret_cast<const uint8_t*>(indices.data() + indices.size()));
}

void StreamTestVBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                            int primitiveType, uint32_t firstVertex, uint32_t vertexCount)
{
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.DrawVBO");
    call.ints[0] = int(firstIndexByte);
    call.ints[1] = int(indexCount);
    call.ints[2] = primitiveType;
    call.ints[3] = int(firstVertex);
    call.ints[4] = int(vertexCount);
    call.ints[5] = int(channels.GetInputMask());
    // One of the built-in parameters is sampled at the draw, so a transcript also shows whether
    // its value was in place by then.
    call.value = m_Device.GetBuiltinParamValues().GetInverseScale().w;
}

void StreamTestVBO::DrawCustomIndexed(const VertexChannelBinding&, const uint16_t* drawIndices, uint32_t indexCount,
                                      int, uint32_t, uint32_t, uint32_t)
{
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.DrawCustomIndexed");
    // Here the indices come from the caller and not from the buffer, so drawIndices must hold
    // indexCount entries.
    call.data.assign(reinterpret_cast<const uint8_t*>(drawIndices),
                     reinterpret_cast<const uint8_t*>(drawIndices + indexCount));
}

bool StreamTestVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    // A static stream cannot be mapped, and failMapping lets a test force the same refusal. In
    // both cases out is left untouched.
    if (failMapping || m_StreamModes[stream] == kStreamModeStatic)
        return false;
    // The pointer goes straight into vertices, so it holds only until the next UpdateVertexData,
    // which may reallocate them.
    out.data = vertices.data() + m_Streams[stream].offset;
    out.stride = m_Streams[stream].stride;
    out.channelMask = m_Streams[stream].channelMask;
    // The zero stride test guards the division.
    out.vertexCount = vertices.empty() || out.stride == 0 ? 0 : uint32_t(vertices.size() / out.stride);
    return true;
}

void StreamTestVBO::UnmapVertexStream(int)
{
    // Writes made through the mapping are already in vertices, so logging the whole buffer shows
    // them.
    m_Device.Log("VBO.UnmapVertexStream").data = vertices;
}

bool StreamTestDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int,
                                    void** outVertices, void** outIndices)
{
    m_Stride = DefaultVertexStride(channelMask);
    m_ChunkChannelMask = channelMask;
    // A request for no vertices gets room for 8, the same rule as in ThreadedDynamicVBO. Assigning
    // zeros also wipes the previous chunk, so bytes the caller leaves unwritten do not vary with
    // what was there before.
    m_Vertices.assign(size_t(m_Stride) * (maxVertices != 0 ? maxVertices : 8), 0);
    m_Indices.assign(maxIndices, 0);
    *outVertices = m_Vertices.data();
    // A caller that needs no indices may pass null here.
    if (outIndices != nullptr)
        *outIndices = m_Indices.data();
    return true;
}

void StreamTestDynamicVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    RecordingGfxDevice::Call& call = m_Device.Log("Dynamic.ReleaseChunk");
    // The counts are logged as passed, while the bytes below are cut to what the chunk holds.
    call.ints[0] = int(vertexCount);
    call.ints[1] = int(indexCount);
    // With a stride of 12 and room for 8 vertices, releasing 10 would ask for 120 bytes and copies
    // the 96 that exist.
    call.data.assign(m_Vertices.begin(), m_Vertices.begin() + std::min<size_t>(m_Vertices.size(), size_t(vertexCount) * m_Stride));
    const uint8_t* indexBytes = reinterpret_cast<const uint8_t*>(m_Indices.data());
    // Index bytes follow the vertex bytes directly. The limit is taken in indices and only then
    // doubled into bytes.
    call.data.insert(call.data.end(), indexBytes, indexBytes + std::min<size_t>(m_Indices.size(), indexCount) * 2);
}

void StreamTestDynamicVBO::DrawChunk(const VertexChannelBinding& channels)
{
    m_Device.Log("Dynamic.DrawChunk").ints[0] = int(channels.GetInputMask());
}

// m_Dynamic only binds the reference to this device here, so passing it before the constructor
// body has run is fine.
StreamTestDevice::StreamTestDevice() : m_Dynamic(*this)
{
    m_Renderer = kGfxRendererOpenGLES20;
}

RecordingGfxDevice::Call& StreamTestDevice::Log(const char* name)
{
    // The reference returned is to the newest record. Callers finish filling it before anything
    // else is logged, because growing the list may move its elements.
    calls.push_back(Call{name});
    return calls.back();
}

// Stores the values in order from ints[0]. There is room for 12 and later ones are dropped; each
// is narrowed to int, so 0x100000005 is logged as 5.
RecordingGfxDevice::Call& StreamTestDevice::LogValues(const char* name, std::initializer_list<int64_t> values)
{
    Call& call = Log(name);
    int i = 0;
    for (int64_t value : values)
        if (i < 12)
            call.ints[i++] = int(value);
    return call;
}

void StreamTestDevice::UpdateTextureData(TextureID texture, int a, int b, int c, const uint8_t* data, int size, int e)
{
    // The last value tells null data from data of size zero, which would otherwise look alike
    // since neither adds bytes.
    Call& call = LogValues("UpdateTextureData", {int64_t(texture), a, b, c, size, e, data != nullptr ? 1 : 0});
    if (data != nullptr && size > 0)
        call.data.assign(data, data + size);
}

void StreamTestDevice::QueryTextureInfo(TextureID texture, int a, int b, int c, int d, int e, int32_t out[2])
{
    LogValues("QueryTextureInfo", {int64_t(texture), a, b, c, d, e});
    // The answer depends on four of the arguments, so a caller can check that they arrived and
    // that the result came back: texture 5, a 2, b 9 and c 4 give 7 and 5.
    out[0] = int32_t(texture) + a;
    out[1] = b - c;
}

void StreamTestDevice::SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                                        int valueCount)
{
    Call& call = LogValues("SetPropertyBlock", {entryCount, valueCount});
    // Entries are copied as raw memory, any padding between their fields included.
    if (entries != nullptr && entryCount > 0)
        call.data.assign(reinterpret_cast<const uint8_t*>(entries),
                         reinterpret_cast<const uint8_t*>(entries + entryCount));
    // Only the last value is kept, which is enough to show that the array was read to its end.
    if (values != nullptr && valueCount > 0)
        call.value = values[valueCount - 1];
    // The base class gets the block after the record is complete, so the reference is no longer
    // needed if the call list grows.
    RecordingGfxDevice::SetPropertyBlock(entries, entryCount, values, valueCount);
}

void StreamTestDevice::ExtensionCall163(int64_t id, const uint8_t* data, int64_t size)
{
    Call& call = LogValues("ExtensionCall163", {id, size});
    if (data != nullptr && size > 0)
        call.data.assign(data, data + size);
}

uint64_t StreamTestDevice::CreateExtensionHandle(const uint8_t* data, int64_t size)
{
    Call& call = LogValues("CreateExtensionHandle", {size});
    if (data != nullptr && size > 0)
        call.data.assign(data, data + size);
    ++liveExtensionHandles;
    // The handle is made from the size alone: 24 bytes give 1024. Two requests of equal size
    // therefore share a handle value, and liveExtensionHandles counts requests, not distinct
    // values.
    return uint64_t(1000 + size);
}

void StreamTestDevice::DestroyExtensionHandle(uint64_t& handle)
{
    // Logged before the handle is cleared, or the record would show 0.
    LogValues("DestroyExtensionHandle", {int64_t(handle)});
    --liveExtensionHandles;
    handle = 0;
}

void StreamTestDevice::CreateExtensionHandles(int count, const int32_t* sizes, uint64_t* handles)
{
    Call& call = LogValues("CreateExtensionHandles", {count});
    for (int i = 0; i < count; ++i)
    {
        handles[i] = uint64_t(1000 + sizes[i]);
        // ints[0] holds the count, which leaves room for the first 11 sizes. Every handle is still
        // written, however many there are.
        if (i + 1 < 12)
            call.ints[i + 1] = sizes[i];
    }
    liveExtensionHandles += count;
}

void StreamTestDevice::DestroyExtensionHandles(int count, uint64_t* handles)
{
    Call& call = LogValues("DestroyExtensionHandles", {count});
    // The handle values are read before the base class call below, which gets the array as
    // writable.
    for (int i = 0; i < count && i + 1 < 12; ++i)
        call.ints[i + 1] = int(handles[i]);
    liveExtensionHandles -= count;
    GfxDevice::DestroyExtensionHandles(count, handles);
}

void StreamTestDevice::ExtensionCall175(int count, const uint64_t* handles, int32_t a, int64_t dataSize,
                                        const uint8_t* data, const int32_t* p, const int32_t* q, const int32_t* r)
{
    Call& call = LogValues("ExtensionCall175", {count, a, dataSize});
    // Three values are already in place, and each handle takes two more slots. The condition lets
    // i run from 0 to 3, filling ints[3] to ints[10], so a fifth handle is not logged.
    for (int i = 0; i < count && 4 + i * 2 < 12; ++i)
    {
        call.ints[3 + i * 2] = int(handles[i]);
        // Packs three numbers into one slot: p 1, q 2 and r 3 become 10203. The digits stay
        // readable while q and r are between 0 and 99.
        call.ints[4 + i * 2] = p[i] * 10000 + q[i] * 100 + r[i];
    }
    if (data != nullptr && dataSize > 0)
        call.data.assign(data, data + dataSize);
}

void StreamTestDevice::ExtensionCall176(int countA, const GfxExtensionEntry* a, int countB, const int32_t* b,
                                        int countC, const GfxExtensionEntry* c, int countD,
                                        const GfxExtensionWideEntry* d)
{
    // The four counts are logged as integers because the byte block below has no separators: it
    // alone could not tell where one array ends and the next begins.
    Call& call = LogValues("ExtensionCall176", {countA, countB, countC, countD});
    // Every value as bytes: the transcript's hash covers them.
    auto append = [&call](int64_t value) {
        // Each value is widened to 64 bits first, so fields of any width add 8 bytes and no struct
        // padding gets in. Counts of 1, 2, 0 and 1 give 16 + 16 + 0 + 24 = 56 bytes.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        call.data.insert(call.data.end(), bytes, bytes + sizeof(value));
    };
    for (int i = 0; i < countA; ++i)
    {
        append(a[i].value);
        append(a[i].extra);
    }
    for (int i = 0; i < countB; ++i)
        append(b[i]);
    for (int i = 0; i < countC; ++i)
    {
        append(c[i].value);
        append(c[i].extra);
    }
    for (int i = 0; i < countD; ++i)
    {
        append(d[i].first);
        append(d[i].second);
        append(d[i].extra);
    }
}

VBO* StreamTestDevice::CreateVBO()
{
    ++liveVBOs;
    Log("CreateVBO");
    // The caller owns the buffer and hands it back through DeleteVBO; lastVBO only points at it.
    lastVBO = new StreamTestVBO(*this);
    return lastVBO;
}

void StreamTestDevice::DeleteVBO(VBO* vbo)
{
    --liveVBOs;
    Log("DeleteVBO");
    // Cleared before the delete so that lastVBO never points at a freed buffer. Deleting an older
    // buffer leaves it as it is.
    if (vbo == lastVBO)
        lastVBO = nullptr;
    delete vbo;
}

void StreamTestDevice::ImmediateVertex(float x, float y, float z)
{
    Call& call = Log("ImmediateVertex");
    // The position travels in the color fields, with alpha fixed at 0.
    call.color = ColorRGBA(x, y, z, 0.0f);
}

void StreamTestDevice::SetLight(int index, const VertexLight& light)
{
    Call& call = Log("SetLight");
    call.ints[0] = index;
    // Of the light, only type, color and range are recorded; a difference in another field does
    // not show in the transcript.
    call.ints[1] = light.type;
    call.color = light.color;
    call.value = light.range;
}

void StreamTestDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                   const float emission[4], float shininess)
{
    Call& call = Log("SetMaterialValues");
    for (int i = 0; i < 4; ++i)
    {
        // The four colors fill the 16 matrix slots in groups of four, so diffuse[2] lands in
        // matrix[6].
        call.matrix[i] = ambient[i];
        call.matrix[4 + i] = diffuse[i];
        call.matrix[8 + i] = specular[i];
        call.matrix[12 + i] = emission[i];
    }
    call.value = shininess;
}

bool StreamTestDevice::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    Call& call = Log("ReadbackImage");
    call.ints[0] = x;
    call.ints[1] = y;
    call.ints[2] = width;
    call.ints[3] = height;
    // Fills a pattern that depends on the byte index and x, wrapped to 8 bits: with x 3, byte 40
    // is 283 - 256 = 27. The buffer must hold width * height * 4 bytes.
    for (int i = 0; i < width * height * 4; ++i)
        rgba[i] = uint8_t(i * 7 + x);
    return true;
}

void StreamTestDevice::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    Call& call = Log("SetNormalizationBackface");
    call.ints[0] = normalizationMode;
    call.ints[1] = backface ? 1 : 0;
}

std::string StreamTestDevice::Transcript() const
{
    std::string text;
    // One line for each record, in call order, so two transcripts can be compared as plain
    // strings.
    for (const Call& call : calls)
        text += DescribeCall(call) + "\n";
    return text;
}
