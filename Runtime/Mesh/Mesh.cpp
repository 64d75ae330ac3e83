/*
 * Keeps a mesh's vertices, 16-bit indices, skin and blend shapes together with what is derived
 * from them: a graphics buffer, collision meshes and skin caches. Edits report through
 * SetChannelsDirty, which sets flags and messages the users; GetSharedVBO later turns those flags
 * into uploads. The vertex layout depends on whether a skin or blend shapes are present and on the
 * compression setting, so it is reapplied before an upload. After loading, ValidateLoadedData can
 * empty corrupt data, AwakeFromLoadThreaded may cook collision data, and AwakeFromLoad finishes
 * the collision meshes and uploads. Code that resizes the vertex store waits on the CPU fence
 * first.
 */
#include "Runtime/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/IndexFreeList.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Objects/CopySerialized.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Mesh/TriangleStrips.h"

namespace mesh_detail
{
// A function-local static is built on first use, so ids can be allocated during start-up without
// depending on the order in which static objects are initialised.
IndexFreeList& MeshIDPool()
{
    static IndexFreeList pool;
    return pool;
}

// Sets four bytes per vertex to 0xFF, opaque white, which leaves a colour unchanged when
// multiplied by it.
void WriteWhite(uint8_t* colors, int stride, uint32_t first, uint32_t count)
{
    for (uint32_t v = first; v < first + count; ++v)
        std::memset(colors + size_t(v) * stride, 0xFF, 4);
}
}

using namespace mesh_detail;

uint32_t AllocateMeshID()
{
    return MeshIDPool().Allocate();
}

// Id 0 stands for a mesh that has none, so freeing it is a no-op and does not reach the pool.
void FreeMeshID(uint32_t id)
{
    if (id != 0)
        MeshIDPool().Free(id);
}

IntermediateMeshUser::~IntermediateMeshUser()
{
    Unlink();
}

// Removes the user from its mesh's list and clears the back pointer, so both sides agree. Calling
// it again does nothing, which lets the destructor, AddIntermediateUser and the mesh's own
// teardown call it freely.
void IntermediateMeshUser::Unlink()
{
    if (m_Mesh == nullptr)
        return;
    std::vector<IntermediateMeshUser*>& users = m_Mesh->m_IntermediateUsers;
    users.erase(std::remove(users.begin(), users.end(), this), users.end());
    m_Mesh = nullptr;
}

// A new mesh starts with one default submesh; Clear and ValidateLoadedData return to the same
// state.
Mesh::Mesh(MemoryLabel label) : NamedObject(label)
{
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    ReleaseMainThreadResources();
    m_ObjectUsers.Clear();
    // Unlink erases the user from this very list, so the loop shrinks it until it is empty. Users
    // that attached themselves during the notifications are caught here and are not left with a
    // dangling mesh pointer.
    while (!m_IntermediateUsers.empty())
        m_IntermediateUsers.back()->Unlink();
}

void Mesh::Reset()
{
    NamedObject::Reset();
}

// Waits for the fence before anything is released, and tells the users while the buffer and
// collision meshes still exist. Pointers and id are cleared as they are released, so the
// destructor can run this again without freeing them twice.
int Mesh::ReleaseMainThreadResources()
{
    WaitOnCPUFence();
    SendMessageToUsers(kOnDidModifyMeshDelete);
    NotifyObjectUsers(kMeshUserDeleted);
    ReleaseCollisionMeshes();
    DeleteVertexBuffer();
    FreeMeshID(m_MeshID);
    m_MeshID = 0;
    return 1;
}

// Unlinking first means a user sits in at most one mesh's list, and once: adding it again to the
// same mesh moves it to the end.
void Mesh::AddIntermediateUser(IntermediateMeshUser& user)
{
    user.Unlink();
    user.m_Mesh = this;
    m_IntermediateUsers.push_back(&user);
}

void Mesh::NotifyObjectUsers(int event)
{
    // A user told of the end forgets the mesh and unlinks itself.
    std::vector<IntermediateMeshUser*> users = m_IntermediateUsers;
    // Walks a copy, because callbacks can change the list. The lookup compares pointers without
    // following them, so a user that an earlier callback unlinked or destroyed is skipped without
    // being touched.
    for (IntermediateMeshUser* user : users)
    {
        if (std::find(m_IntermediateUsers.begin(), m_IntermediateUsers.end(), user) == m_IntermediateUsers.end())
            continue;
        if (event == kMeshUserDeleted)
        {
            // Unlinks before the callback, so the user no longer refers to this mesh when it runs
            // and may attach to another mesh or destroy itself.
            user->Unlink();
            user->OnMeshDeleted();
        }
        else
            user->OnMeshChanged();
    }
}

// Blocks until the device passes the recorded fence, then drops it so that later calls return at
// once. Without a device there is nothing to wait for and the fence is simply dropped.
void Mesh::WaitOnCPUFence()
{
    if (!m_CPUFenceValid)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitOnCPUFence(m_CPUFence);
    m_CPUFenceValid = false;
}

void Mesh::SetCPUFence(uint32_t fence)
{
    m_CPUFence = fence;
    m_CPUFenceValid = true;
}

// Each collision mesh goes back through its matching release call, since the physics module
// created them. Clearing the pointers lets the shared getters build new ones on the next request.
void Mesh::ReleaseCollisionMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr && m_CollisionTriangleMesh != nullptr)
        physics->ReleaseTriangleMesh(m_CollisionTriangleMesh);
    if (physics != nullptr && m_CollisionConvexMesh != nullptr)
        physics->ReleaseConvexMesh(m_CollisionConvexMesh);
    m_CollisionTriangleMesh = nullptr;
    m_CollisionConvexMesh = nullptr;
}

// ---- vertices ----

uint32_t Mesh::ResizeVertices(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                              const VertexChannelFormats& formats)
{
    return ResizeVertexStore(count, channels, layout, formats, true);
}

// Common path of the resize and format calls. It returns the channels this call added, so a caller
// knows what to initialise: going from position and normal to position, normal and colour returns
// the colour bit.
uint32_t Mesh::ResizeVertexStore(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                                 const VertexChannelFormats& formats, bool zeroNewBytes)
{
    // Nothing is done when count, channels, layout and formats already match. The data pointer is
    // part of the test because UploadMeshData may have freed the vertices while count and channels
    // still look right.
    const uint32_t before = m_VertexData.GetChannelMask();
    if (count == m_VertexData.GetVertexCount() && channels == before && m_VertexData.ConformsToStreams(layout) &&
        m_VertexData.HasFormats(formats) && (count == 0 || m_VertexData.GetDataPtr() != nullptr))
        return 0;
    WaitOnCPUFence();
    if (zeroNewBytes)
        m_VertexData.Resize(count, channels, layout, formats);
    else
        m_VertexData.ResizeForOverwrite(count, channels, layout, formats);
    // The skin holds one influence per vertex, so it follows the vertex count; an empty skin stays
    // empty and does not turn the mesh into a skinned one.
    if (!m_Skin.empty())
        m_Skin.resize(count);
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::FormatVertices(uint32_t count, uint32_t channels)
{
    return ResizeVertices(count, channels, GetStreamsLayout(), GetVertexFormats());
}

// Does not ask for new bytes to be zeroed, so the caller must write them before they are read.
// Apart from that it matches FormatVertices.
uint32_t Mesh::FormatVerticesForOverwrite(uint32_t count, uint32_t channels)
{
    return ResizeVertexStore(count, channels, GetStreamsLayout(), GetVertexFormats(), false);
}

// Skinned meshes and those with blend shapes get their own stream arrangement. Because this looks
// at the current skin and shapes, they must be set before the vertices are formatted.
const VertexStreamsLayout& Mesh::GetStreamsLayout() const
{
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? kSkinnedStreamLayout : kSingleStreamLayout;
}

// Compression setting 2 selects byte normals and 1 selects half precision; other values, or a
// device without half-float vertices, give full precision.
const VertexChannelFormats& Mesh::GetVertexFormats() const
{
    if (!GetDeviceCaps().hasHalfFloatVertices)
        return kFullPrecisionFormats;
    if (m_StreamCompression == 2)
        return kByteNormalFormats;
    if (m_StreamCompression == 1)
        return kHalfPrecisionFormats;
    return kFullPrecisionFormats;
}

// Keeps count and channels but asks again for the current layout and formats, which converts the
// store after the skin, shapes or compression setting changed and costs next to nothing otherwise.
void Mesh::RelayoutStreams()
{
    FormatVertices(GetVertexCount(), GetAvailableChannels());
}

void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    // The sum is taken in 64 bits: firstVertex 0xFFFFFFFF plus count 2 would wrap to 1 in 32 bits
    // and pass the range check.
    if (m_VertexData.GetDataPtr() == nullptr || uint64_t(firstVertex) + count > GetVertexCount())
        return;
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0 || !m_VertexData.HasChannel(c))
            continue;
        const StrideIterator it = m_VertexData.MakeChannelIterator(c);
        if (c == kVertexChannelColor)
        {
            WriteWhite(it.pointer, it.stride, firstVertex, count);
            continue;
        }
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        const size_t size = size_t(GetChannelFormatSize(info.format)) * info.dimension;
        const StrideIterator uv0 = m_VertexData.MakeChannelIterator(kVertexChannelTexCoord0);
        // A second coordinate set defaults to a copy of the first, but the raw byte copy is valid
        // only if both have the same format and dimension; otherwise it is zeroed.
        const bool copyUV0 = c == kVertexChannelTexCoord1 && uv0.pointer != nullptr &&
                             m_VertexData.GetChannel(kVertexChannelTexCoord0).format == info.format &&
                             m_VertexData.GetChannel(kVertexChannelTexCoord0).dimension == info.dimension;
        for (uint32_t v = firstVertex; v < firstVertex + count; ++v)
        {
            uint8_t* out = it.pointer + size_t(v) * it.stride;
            if (copyUV0)
                std::memcpy(out, uv0.pointer + size_t(v) * uv0.stride, size);
            else
                std::memset(out, 0, size);
        }
    }
}

// Set 0 reads the first coordinate channel and other values read the second. The result is empty,
// not zero-filled, when the channel is missing or not stored as full floats.
void Mesh::GetUV(int set, std::vector<Vector2f>& uvs) const
{
    uvs.clear();
    const int channel = set == 0 ? kVertexChannelTexCoord0 : kVertexChannelTexCoord1;
    const StrideIterator it = m_VertexData.MakeChannelIterator(channel);
    if (it.pointer == nullptr || m_VertexData.GetChannel(channel).format != kChannelFormatFloat)
        return;
    uvs.resize(GetVertexCount());
    for (size_t i = 0; i < uvs.size(); ++i)
        std::memcpy(&uvs[i], it.pointer + i * size_t(it.stride), sizeof(Vector2f));
}

void Mesh::GetVertices(std::vector<Vector3f>& positions) const
{
    positions.resize(GetVertexCount());
    StrideIterator it = m_VertexData.MakeChannelIterator(kVertexChannelVertex);
    if (it.pointer == nullptr)
    {
        positions.clear();
        return;
    }
    // Copies 12 bytes per vertex through memcpy, which makes no demand on the alignment of the
    // interleaved data.
    for (size_t i = 0; i < positions.size(); ++i)
        std::memcpy(&positions[i], it.pointer + i * size_t(it.stride), sizeof(Vector3f));
}

// ---- change tracking ----

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    m_VerticesDirty = m_VerticesDirty || changedChannels != 0;
    m_IndicesDirty = m_IndicesDirty || indicesChanged;
    if ((changedChannels & kPositionChannelMask) != 0 || indicesChanged)
    {
        MarkCollisionMeshDirty();
        m_CachedBonesAABB.clear();
    }
    SendMessageToUsers(kOnDidModifyMesh);
}

void Mesh::SendMessageToUsers(const ComponentMessage& message)
{
    // Without a message handler table there is no way to dispatch, so the call returns quietly.
    if (!HasMessageHandlerTable())
        return;
    m_ObjectUsers.ForEachOwner(
        [&](Object* owner)
        {
            MessageData data = MessageData::FromObject(this, kMeshClassID);
            SendMessageToComponent(*owner, message, data);
        });
}

// ---- collision meshes ----

physics3d::CollisionMesh* Mesh::GetSharedTriangleMesh()
{
    if (m_CollisionTriangleMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_CollisionTriangleMesh = physics->CreateKitMesh(*this, false, Matrix4x4f(), 0);
    return m_CollisionTriangleMesh;
}

physics3d::CollisionMesh* Mesh::GetSharedConvexMesh()
{
    if (m_CollisionConvexMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_CollisionConvexMesh = physics->CreateKitMesh(*this, true, Matrix4x4f(), 0);
    return m_CollisionConvexMesh;
}

// The flag is raised only when a cached collision mesh exists; one built later starts from the
// current data anyway.
void Mesh::MarkCollisionMeshDirty()
{
    if (m_CollisionTriangleMesh != nullptr || m_CollisionConvexMesh != nullptr)
        m_CollisionMeshDirty = true;
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnCPUFence();
    // The channels are noted before the vertices go, so that SetChannelsDirty at the end can
    // report what was removed.
    const uint32_t channels = GetAvailableChannels();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        // Keeps channels and formats with zero vertices, so the mesh can be refilled in the same
        // shape. The skin is cleared further down, so GetStreamsLayout still sees it here and a
        // skinned mesh keeps its skinned arrangement.
        if (keepVertexLayout)
            m_VertexData.Resize(0, channels, GetStreamsLayout(), m_VertexData.GetChannelFormats());
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCache();
    SetChannelsDirty(channels, true);
}

// ---- skin ----

void Mesh::ClearSkinCache()
{
    m_CachedSkin1.clear();
    m_CachedSkin2.clear();
    m_CachedBonesAABB.clear();
    m_MaxBoneIndex = -1;
}

// Scans the skin once and remembers the result; -1 marks it as not computed. A mesh without a skin
// answers 0.
int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex < 0)
    {
        int largest = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int i = 0; i < 4; ++i)
                largest = std::max(largest, influence.boneIndex[i]);
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex;
}

// The element type behind the pointer depends on the argument: full influences for 4,
// BoneInfluence2 for 2 and bare bone indices for 1. Other counts, or a mesh without a skin, give
// null. The pointer refers to the mesh's own storage and is valid until the skin or its caches
// change.
const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_CachedSkin2.empty())
        {
            m_CachedSkin2.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                BoneInfluence2& out = m_CachedSkin2[v];
                // Dropping two influences leaves a sum below 1, so the remaining pair is rescaled:
                // 0.5 and 0.3 become 0.625 and 0.375.
                const float sum = in.weight[0] + in.weight[1];
                // Two zero weights would divide by zero: the first bone takes it all.
                out.weight[0] = sum != 0 ? in.weight[0] / sum : 1.0f;
                out.weight[1] = sum != 0 ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_CachedSkin1.empty())
        {
            m_CachedSkin1.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    }
    return nullptr;
}

const std::vector<MinMaxAABB>& Mesh::GetCachedBoneBounds()
{
    // A size differing from the bind poses marks the cache as out of date, which is why clearing
    // it is enough to force a rebuild. If the skin does not cover the vertex count, the boxes stay
    // at their default values.
    if (m_CachedBonesAABB.size() != m_BindPose.size())
    {
        m_CachedBonesAABB.assign(m_BindPose.size(), MinMaxAABB());
        const StrideIterator positions = m_VertexData.MakeChannelIterator(kVertexChannelVertex);
        if (m_Skin.size() == GetVertexCount() && !m_BindPose.empty())
            ComputeBoneBounds(m_BindPose.data(), int(m_BindPose.size()), positions.pointer, positions.stride,
                              m_Skin.data(), int(GetVertexCount()), m_Shapes, m_CachedBonesAABB.data());
    }
    return m_CachedBonesAABB;
}

// ---- graphics device ----

void Mesh::DeleteVertexBuffer()
{
    if (m_VBO == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_UploadedChannels = 0;
}

VBO* Mesh::GetSharedVBO(uint32_t wantedChannels)
{
    // Without a CPU copy there is nothing to upload from.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
        return m_VBO;
    // A dynamic buffer can lose its contents; marking the vertices dirty makes the update below
    // refill it.
    if (m_Dynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
        m_VerticesDirty = true;
    if (wantedChannels == 0)
        wantedChannels = kPositionChannelMask;
    // Uploads only when a wanted channel is not in the buffer yet or data changed. With position
    // and normal uploaded, a request for colour triggers an update and a later request for normal
    // does not.
    if ((wantedChannels & ~m_UploadedChannels) != 0 || m_VerticesDirty || m_IndicesDirty)
        UpdateVertexBufferObject(wantedChannels);
    return m_VBO;
}

void Mesh::UpdateVertexBufferObject(uint32_t wantedChannels)
{
    // No indices means nothing to draw, so an existing buffer is removed and the getter returns
    // null.
    if (m_IndexBuffer.empty())
    {
        DeleteVertexBuffer();
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        if (m_VBO == nullptr)
            return;
    }
    // Adds to the channels already uploaded, so that users with different needs share one buffer
    // and do not take turns replacing it.
    const uint32_t channels = wantedChannels | m_UploadedChannels;
    if (m_VerticesDirty || (channels & ~m_UploadedChannels) != 0)
    {
        if (m_Dynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexData record;
        GetVertexBufferData(record, channels);
        m_VBO->UpdateVertexData(record);
    }
    if (m_IndicesDirty)
    {
        if (m_Dynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        uint32_t topologies = 0;
        GetIndexBufferData(indices, topologies);
        m_VBO->UpdateIndexData(indices);
    }
    // Cleared only after both uploads; the early returns above leave the flags set, so the work is
    // retried on the next request.
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_UploadedChannels = channels;
}

// Fills a buffer owned by the caller and leaves the mesh's shared buffer, dirty flags and uploaded
// channels alone. It answers false, with nothing written, when there are no indices.
bool Mesh::CopyToVBO(uint32_t wantedChannels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexData record;
    GetVertexBufferData(record, wantedChannels);
    vbo.UpdateVertexData(record);
    IndexBufferData indices;
    uint32_t topologies = 0;
    GetIndexBufferData(indices, topologies);
    vbo.UpdateIndexData(indices);
    return true;
}

void Mesh::GetVertexBufferData(VertexData& out, uint32_t wantedChannels)
{
    // Colour that is asked for but absent is added to the mesh itself as white. This may
    // reallocate the vertex store, so pointers taken from it earlier do not survive the call.
    if (HasVertexData() && (wantedChannels & kColorChannelMask) != 0 && !IsAvailable(kVertexChannelColor))
    {
        FormatVertices(GetVertexCount(), GetAvailableChannels() | kColorChannelMask);
        const StrideIterator colors = m_VertexData.MakeChannelIterator(kVertexChannelColor);
        if (colors.pointer != nullptr)
            WriteWhite(colors.pointer, colors.stride, 0, GetVertexCount());
    }
    // Works on copies of the channel and stream tables, so the aliasing below changes what the
    // record describes and not the mesh.
    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    std::memcpy(channels, m_VertexData.GetChannels(), sizeof channels);
    std::memcpy(streams, m_VertexData.GetStreams(), sizeof streams);
    // Shaders that read a second texture coordinate set get the first one.
    if (!channels[kVertexChannelTexCoord1].IsValid() && channels[kVertexChannelTexCoord0].IsValid())
    {
        channels[kVertexChannelTexCoord1] = channels[kVertexChannelTexCoord0];
        streams[channels[kVertexChannelTexCoord0].stream].channelMask |= kTexCoord1ChannelMask;
    }
    // The record is given the mesh's own data pointer, not a copy made here, so it must be used
    // before the vertices are resized or freed.
    out.SetView(channels, streams, GetVertexCount(), m_VertexData.GetDataPtr());
}

// The index pointer refers to m_IndexBuffer and goes stale when that changes. The mask has one bit
// per topology in use: submeshes with topologies 0 and 3 give 9. Values outside 0 to 31 are
// skipped because such a shift is undefined.
void Mesh::GetIndexBufferData(IndexBufferData& out, uint32_t& topologyMask) const
{
    out.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    out.count = int32_t(m_IndexBuffer.size() / 2);
    topologyMask = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            topologyMask |= 1u << subMesh.topology;
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    // Caches and layout are refreshed first, so the upload sees streams that match the current
    // skin, shapes and compression.
    ClearSkinCache();
    RelayoutStreams();
    if (!m_Skin.empty())
        return; // skinned meshes keep their CPU data and get no shared buffer here
    if (m_IsReadable)
    {
        UpdateVertexBufferObject(GetAvailableChannels());
        return;
    }
    // Once the CPU vertices are gone no channel can be added later, so colour is included now,
    // filled with white if the mesh has none.
    UpdateVertexBufferObject(GetAvailableChannels() | (m_KeepVertices ? 0u : uint32_t(kColorChannelMask)));
    // Frees the CPU vertices only when a buffer exists and does not itself read from them.
    if (!m_KeepVertices && m_VBO != nullptr && !m_VBO->UsesClientVertexData())
    {
        m_VertexData.Deallocate();
        m_VBO->UnloadSourceVertices();
    }
    // Swapping with an empty vector releases the memory, which clear() would keep. With indices
    // gone, another UpdateVertexBufferObject would delete the buffer; when the vertices were not
    // kept either, GetSharedVBO returns the existing buffer before getting that far.
    if (!m_KeepIndices && m_VBO != nullptr && !m_VBO->UsesClientIndexData())
        std::vector<uint8_t>().swap(m_IndexBuffer);
}

// Cooked collision data is turned into meshes before UploadMeshData, which may drop the CPU copy.
// The id is taken once, so waking the mesh again keeps it.
void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    CookPhysicsMeshesAfterLoad(mode);
    UploadMeshData(!m_IsReadable);
    if (m_MeshID == 0)
        m_MeshID = AllocateMeshID();
}

// Cooks the collision forms the usage flags ask for into streams, which the mesh holds until
// CookPhysicsMeshesAfterLoad consumes them. An existing stream is kept, so a second call does not
// overwrite it.
void Mesh::AwakeFromLoadThreaded()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if ((m_MeshUsageFlags & kMeshUsageCookTriangles) && m_CookedTriangleStream == nullptr)
        m_CookedTriangleStream = physics->CookToNewStream(*this, false);
    if ((m_MeshUsageFlags & kMeshUsageCookConvex) && m_CookedConvexStream == nullptr)
        m_CookedConvexStream = physics->CookToNewStream(*this, true);
}

void Mesh::CookPhysicsMeshesAfterLoad(AwakeFromLoadMode mode)
{
    // Collision data that already exists when the mesh wakes for a reason other than a persistent
    // load may describe older geometry, so it is marked dirty.
    const bool cached = m_CollisionTriangleMesh != nullptr || m_CollisionConvexMesh != nullptr ||
                        m_CookedTriangleStream != nullptr || m_CookedConvexStream != nullptr;
    if (cached && (mode & kPersistentManagerAwakeFromLoad) == 0)
        m_CollisionMeshDirty = true;
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // Streams cooked on the loading thread become meshes here.
    if (m_CookedTriangleStream != nullptr)
    {
        // An existing collision mesh is kept and the stream is then discarded unused. Either way
        // the stream is deleted and its pointer cleared, so it is consumed once.
        if (m_CollisionTriangleMesh == nullptr)
            m_CollisionTriangleMesh = physics->CreateKitMeshFromStream(false, *m_CookedTriangleStream);
        physics->DeleteStream(m_CookedTriangleStream);
        m_CookedTriangleStream = nullptr;
    }
    if (m_CookedConvexStream != nullptr)
    {
        if (m_CollisionConvexMesh == nullptr)
            m_CollisionConvexMesh = physics->CreateKitMeshFromStream(true, *m_CookedConvexStream);
        physics->DeleteStream(m_CookedConvexStream);
        m_CookedConvexStream = nullptr;
    }
}

// Gives an owner a mesh of its own. A mesh already claimed by this owner is returned as is, so
// repeated calls do not pile up copies; otherwise one with vertices is copied and claimed.
Mesh* Mesh::InstantiateForOwner(Mesh* current, Object& owner)
{
    const int ownerID = owner.GetInstanceID();
    if (current != nullptr && current->m_Owner == ownerID)
        return current;
    if (!IsPlayMode())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          ownerID);
    if (current != nullptr && current->HasVertexData())
    {
        Mesh* copy =
            static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (copy == nullptr)
            return nullptr;
        CopySerialized(*current, *copy);
        // Name and owner are set after CopySerialized, so nothing it writes can replace them. A
        // mesh called "Cube" yields "Cube Instance".
        copy->SetName((std::string(current->GetName()) + " Instance").c_str());
        copy->m_Owner = ownerID;
        return copy;
    }
    // With no vertices there is nothing to copy: the current mesh itself, or a new one when there
    // is none, is reset, named after the owner and claimed.
    Mesh* mesh = current != nullptr ? current : CreateMeshObject();
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->m_Owner = ownerID;
    mesh->AwakeFromLoad(kCreatedAwakeFromLoad);
    return mesh;
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const uint32_t channels = source.GetAvailableChannels();
    const uint32_t count = source.GetVertexCount();
    WaitOnCPUFence();
    // The skin is copied before the vertices are formatted, because its presence selects the
    // stream layout and FormatVertices sizes it to the count.
    m_Skin = source.m_Skin;
    FormatVertices(count, channels);
    if (source.HasVertexData() && HasVertexData())
    {
        // Directions go through the inverse transpose and are renormalised.
        Matrix4x4f inverse;
        matrix.Invert(inverse);
        Matrix4x4f normalMatrix = inverse;
        normalMatrix.Transpose();
        // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by
        // 2, (0.707, 0.707, 0) becomes (0.354, 0.707, 0) and then (0.447, 0.894, 0). Results too
        // short to normalise become zero.
        auto direction = [&](const Vector3f& v)
        {
            const Vector3f d = normalMatrix.MultiplyVector3(v);
            const float length = Magnitude(d);
            return length > 0.00001f ? d / length : Vector3f(0, 0, 0);
        };
        const VertexData& from = source.m_VertexData;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if ((channels & (1u << c)) == 0)
                continue;
            const StrideIterator in = from.MakeChannelIterator(c);
            const StrideIterator out = m_VertexData.MakeChannelIterator(c);
            const ChannelInfo& info = from.GetChannel(c);
            if (in.pointer == nullptr || out.pointer == nullptr)
                continue;
            const bool transformed = info.format == kChannelFormatFloat &&
                                     (c == kVertexChannelVertex || c == kVertexChannelNormal ||
                                      c == kVertexChannelTangent) && info.dimension >= 3;
            const size_t size = size_t(GetChannelFormatSize(info.format)) * info.dimension;
            for (uint32_t v = 0; v < count; ++v)
            {
                const uint8_t* src = in.pointer + size_t(v) * in.stride;
                uint8_t* dst = out.pointer + size_t(v) * out.stride;
                // The smaller of the two element sizes limits the copy, so it neither reads past
                // the source element nor writes past the destination one.
                std::memcpy(dst, src, std::min<size_t>(size, size_t(GetChannelFormatSize(m_VertexData.GetChannel(c).format)) *
                                                                  m_VertexData.GetChannel(c).dimension));
                if (!transformed)
                    continue;
                Vector3f value;
                // Starts again from the source value and rewrites x, y and z; a tangent's w stays
                // as the raw copy left it.
                std::memcpy(&value, src, sizeof value);
                value = c == kVertexChannelVertex ? matrix.MultiplyPoint3(value) : direction(value);
                std::memcpy(dst, &value, sizeof value);
            }
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCache();
}

// ---- stored form ----

bool Mesh::ValidateLoadedData()
{
    const char* problem = nullptr;
    const uint32_t vertexCount = GetVertexCount();
    if (m_VertexData.IsStoredFormRefused())
        problem = "its vertex data does not match its layout";
    else if (m_CompressedBlockRefused)
        problem = "its compressed block does not hold what its counts say";
    else if (m_IndexBuffer.size() % 2 != 0)
        problem = "its index buffer has an odd byte count";
    else if (vertexCount > kMaxVertexCount + 1)
        problem = "it has more vertices than 16-bit indices reach";
    if (problem == nullptr)
        for (const SubMesh& subMesh : m_SubMeshes)
            if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > m_IndexBuffer.size() ||
                subMesh.firstByte % 2 != 0)
            {
                problem = "a submesh range lies outside the index buffer";
                break;
            }
    // Steps through the buffer by byte offset, two at a time. Writing the bound as i + 1 < size
    // avoids size - 1, which would wrap on an empty buffer.
    if (problem == nullptr)
        for (size_t i = 0; i + 1 < m_IndexBuffer.size(); i += 2)
            if (IndexAt(uint32_t(i)) >= vertexCount)
            {
                problem = "an index refers to a vertex past the vertex count";
                break;
            }
    if (problem == nullptr && !m_Skin.empty() && m_Skin.size() != vertexCount)
        problem = "its bone influences do not match the vertex count";
    // Bone 0 is accepted even without bind poses, so an influence left at its defaults passes;
    // other indices must name an existing pose.
    if (problem == nullptr)
        for (const BoneInfluence& influence : m_Skin)
            for (int i = 0; i < 4 && problem == nullptr; ++i)
                if (influence.boneIndex[i] < 0 ||
                    (influence.boneIndex[i] != 0 && size_t(influence.boneIndex[i]) >= m_BindPose.size()))
                    problem = "a bone index lies outside the bind poses";
    if (problem == nullptr)
        for (const BlendShapeVertex& shape : m_Shapes.vertices)
            if (shape.index >= vertexCount)
            {
                problem = "a blend-shape vertex refers to a vertex past the vertex count";
                break;
            }
    if (problem == nullptr)
        for (const MeshBlendShape& frame : m_Shapes.shapes)
            if (uint64_t(frame.firstVertex) + frame.vertexCount > m_Shapes.vertices.size())
            {
                problem = "a blend-shape frame lies outside the blend-shape vertices";
                break;
            }
    if (problem == nullptr)
        for (const MeshBlendShapeChannel& channel : m_Shapes.channels)
            if (channel.frameIndex < 0 || channel.frameCount < 0 ||
                uint64_t(channel.frameIndex) + uint64_t(channel.frameCount) > m_Shapes.shapes.size() ||
                uint64_t(channel.frameIndex) + uint64_t(channel.frameCount) > m_Shapes.fullWeights.size())
            {
                problem = "a blend-shape channel lies outside the frames";
                break;
            }
    if (problem == nullptr)
        return true;
    ErrorStringObject(std::string("Mesh '") + GetName() + "' is corrupt and was emptied: " + problem + ".",
                      GetInstanceID());
    // Removes everything the checks looked at, plus the bone name hashes that go with the bones.
    // Both dirty flags are set so that a buffer built from the rejected data is not reused as
    // current.
    m_SubMeshes.assign(1, SubMesh());
    std::vector<uint8_t>().swap(m_IndexBuffer);
    VertexData empty;
    m_VertexData.Swap(empty);
    m_Skin.clear();
    m_BindPose.clear();
    m_BoneNameHashes.clear();
    m_Shapes.Clear();
    ClearSkinCache();
    m_VerticesDirty = m_IndicesDirty = true;
    return false;
}

// Creates an empty mesh and wakes it as newly created, which also gives it its id. Returns null
// when the object cannot be made.
Mesh* CreateMeshObject()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(kCreatedAwakeFromLoad);
    return mesh;
}

namespace mesh_detail
{
void RegisterClass()
{
    // The base class is registered first, because the registration below names it as the parent.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kMeshClassID, kNamedObjectClassID, "Mesh", sizeof(Mesh), ProduceObject<Mesh>, false);
}
}

// Passes the registration function as a callback for the mesh class id; the other three callback
// slots stay unused.
void RegisterMeshClass()
{
    RegisterClassCallbacks(kMeshClassID, mesh_detail::RegisterClass, nullptr, nullptr, nullptr);
}
