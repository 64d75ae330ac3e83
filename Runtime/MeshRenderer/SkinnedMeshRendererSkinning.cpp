// A skinned mesh renderer's own skinning: its vertex buffer, the record of one skinning (bones,
// blend shapes, the source and destination layout) on the CPU or the GPU, and its hand-over of the
// skinned vertices to a cloth and back to the buffer.

#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/IAnimation.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace skinnedmeshrendererskinning_detail
{
// Weights at or below this, negative ones included, count as switched off when PrepareSkin looks
// for the last active blend shape.
constexpr float kBlendShapeWeightEpsilon = 0.0001f;
// A bit outside this mask in stream 0 makes PrepareSkin log an error, but the skinning still goes
// on.
constexpr uint32_t kPositionNormalTangentMask = 0x23;

// Read anew at each preparation, so a changed setting takes effect at the next skin; without
// player settings the CPU path is used.
bool PlayerAllowsGPUSkinning()
{
    PlayerSettings* player = GetPlayerSettings();
    return player != nullptr && player->gpuSkinning;
}
}  // namespace skinnedmeshrendererskinning_detail

using namespace skinnedmeshrendererskinning_detail;

// Leaves m_VBO existing, in the stream mode that the chosen path needs, and filled from the mesh.
// It returns false when there is nothing to deform, no device or no buffer, and PrepareSkin then
// gives up before it allocates anything.
bool SkinnedMeshRenderer::PrepareVBO(bool skinning, bool blending, bool gpu)
{
    if (!skinning && !blending)
        return false;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    // CPU results are written into the buffer every frame; GPU skinning streams into a static one.
    const int mode = blending || !gpu ? kStreamModeDynamic : kStreamModeStatic;
    // A buffer in the other mode is replaced, not converted. Clearing the GPU destination matters:
    // PrepareSkinWithGPU takes a null destination as its cue to bind the new buffer and upload the
    // source again.
    if (m_VBO != nullptr && m_VBO->GetVertexStreamMode(0) != mode)
    {
        device->DeleteVBO(m_VBO);
        m_VBO = nullptr;
        if (m_GPUSkinningInfo != nullptr)
            m_GPUSkinningInfo->SetDestVBO(nullptr);
    }
    const bool created = m_VBO == nullptr;
    if (created)
    {
        m_VBO = device->CreateVBO();
        if (m_VBO == nullptr)
            return false;
        m_VBO->SetVertexStreamMode(0, mode);
        if (mode == kStreamModeDynamic)
            m_VBO->SetIndicesDynamic(false);
        else
            m_VBO->UseAsStreamOutput();
    }
    if (gpu)
    {
        // The flag stays set for the GPU source upload.
        if (created || m_SourceDirty)
            m_CachedMesh->CopyToVBO(m_MeshChannelMask, *m_VBO);
        return true;
    }
    // A lost buffer needs the full copy even if the mesh is unchanged. The CPU path has no later
    // source upload, so the dirty flag can be cleared here.
    if (created || m_SourceDirty || m_VBO->IsVertexBufferLost())
    {
        m_CachedMesh->CopyToVBO(m_MeshChannelMask, *m_VBO);
        m_SourceDirty = false;
    }
    return true;
}

// Chooses the path and fills info for DispatchSkin. A failure after info.Allocate() releases info
// first, so a caller that gets false must not dispatch and has nothing of that allocation to free.
bool SkinnedMeshRenderer::PrepareSkin(uint32_t channels, int flags, SkinMeshInfo& info, SkinMatrixJobRecord* job)
{
    m_SkinNow = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || !mesh->HasVertexData())
        return false;
    const int bindPoseCount = int(mesh->GetBindPoses().size());
    // The weight list may be shorter or longer than the mesh's channel list; only indices present
    // in both are used.
    const int weightLimit = std::min(m_ChannelCount, int(m_BlendShapeWeights.size()));
    // This is the last active index plus one, not a count of active weights, so that weights keep
    // their channel index. With three channels, weights 0, 40, 0 give 2, and channel 0 is passed
    // along with its zero.
    int activeWeights = 0;
    for (int i = 0; i < weightLimit; ++i)
        if (m_BlendShapeWeights[size_t(i)] > kBlendShapeWeightEpsilon)
            activeWeights = i + 1;
    const bool skinning = bindPoseCount >= 1 && !mesh->GetSkin().empty();
    // A skinned mesh skips blending when all its weights are off. A mesh without skin blends
    // whenever it has channels, even at zero weight, because PrepareVBO refuses a mesh that
    // neither skins nor blends.
    const bool blending = skinning ? activeWeights > 0 : m_ChannelCount > 0;
    // Bone indices address a palette of bindPoseCount matrices: with 4 bind poses the highest
    // index allowed is 3.
    if (bindPoseCount >= 1 && mesh->GetMaxBoneIndex() >= bindPoseCount)
    {
        ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
        return false;
    }
    // The GPU path is for pure bone skinning. A cloth needs the vertices in CPU memory, and blend
    // shapes are applied on the CPU.
    const bool gpu = m_Cloth == nullptr && m_GPUSkinningInfo != nullptr && skinning && !blending &&
                     (flags & kSkinAllowGPU) != 0 && PlayerAllowsGPUSkinning();

    VertexData unused;
    if ((channels & (1u << kVertexChannelColor)) != 0)
        mesh->GetVertexBufferData(unused, channels);
    // Must be set before PrepareVBO, which copies the mesh with this mask.
    m_MeshChannelMask = mesh->GetAvailableChannels();
    if (!PrepareVBO(skinning, blending, gpu))
        return false;

    // Allocate() takes no arguments, so the counts have to be in info before it runs; the matrices
    // and weights are written into its arrays further down.
    info.boneCount = skinning ? bindPoseCount : 0;
    info.blendShapeWeightCount = activeWeights;
    info.vertexCount = int(mesh->GetVertexCount());
    info.skinOnGPU = gpu;
    info.Allocate();

    if (skinning)
    {
        info.bonesPerVertex = GetBonesPerVertex();
        info.influences = mesh->GetBoneWeights(info.bonesPerVertex);
        Transform* root = GetRootBone();
        Matrix4x4f rootMatrix;
        if (root != nullptr)
        {
            // With the flag only the position is taken out, so vertices keep their world
            // orientation: a root at (2, 0, 5) gives a translation by (-2, 0, -5).
            if (flags & kSkinRootIsTranslation)
                rootMatrix.SetTranslate(-root->GetPosition());
            else
                rootMatrix = root->GetWorldToLocalMatrixNoScale();
        }
        // Tells whether the matrices are left to the job. Without a job record, with an own bone
        // list or with no skeleton pose, they are calculated right here instead.
        bool filled = false;
        if (job != nullptr && m_Bones.empty() && bindPoseCount > 0)
        {
            if (m_BoneIndexMap.empty())
                BindAnimator();
            IAnimation* animation = GetIAnimation();
            Object* animator = Object::IDToPointer(m_AnimatorID);
            if (m_BoneIndexMap.empty() || animation == nullptr || animator == nullptr)
            {
                info.Release();
                return false;
            }
            if (const void* pose = animation->GetSkeletonPose(*animator))
            {
                // The record holds pointers, not copies: info's matrices, the bone index map and
                // the mesh's bind poses must stay in place until the job has run.
                job->skeletonPose = pose;
                job->boneIndices = m_BoneIndexMap.data();
                job->rootMatrix = rootMatrix;
                job->boneCount = std::min(bindPoseCount, int(m_BoneIndexMap.size()));
                job->bindPoses = mesh->GetBindPoses().data();
                job->destination = info.boneMatrices;
                filled = true;
            }
        }
        if (!filled && !CalculateSkinningMatrices(rootMatrix, info.boneMatrices, bindPoseCount))
        {
            info.Release();
            return false;
        }
    }
    if (blending)
    {
        std::copy(m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + activeWeights, info.blendShapeWeights);
        info.blendShapeData = &mesh->GetBlendShapeData();
    }

    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    // Points into the mesh's own data. Only stream 0 is deformed, and the output keeps its stride.
    info.source = data.GetDataPtr() + stream.offset;
    info.sourceStride = info.destinationStride = int(stream.stride);
    if ((stream.channelMask & ~kPositionNormalTangentMask) != 0)
        ErrorString(FormatString("Skinned mesh stream should contain only positions, normals and tangents. "
                                 "channelMask was %x",
                                 stream.channelMask));
    if (gpu)
        return true;
    const ChannelInfo& normal = data.GetChannel(kVertexChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kVertexChannelTangent);
    // A channel in another stream counts as absent, since info.source covers stream 0 only.
    info.hasNormals = normal.IsValid() && normal.stream == 0;
    info.hasTangents = tangent.IsValid() && tangent.stream == 0;
    info.normalOffset = info.hasNormals ? int(normal.offset) : 0;
    info.tangentOffset = info.hasTangents ? int(tangent.offset) : 0;
    m_SkinnedLayout.stride = uint32_t(info.destinationStride);
    // Absence is -1 here because HandOverToCloth has no separate flag and tests the offset for
    // being non-negative.
    m_SkinnedLayout.normalOffset = info.hasNormals ? int(normal.offset) : -1;
    m_SkinnedLayout.tangentOffset = info.hasTangents ? int(tangent.offset) : -1;
    if (flags & kSkinIntoCPUArray)
    {
        // 100 vertices with a stride of 40 take 4000 bytes. Growing the array can move it, so
        // pointers handed to a cloth earlier may no longer hold.
        m_SkinnedVertices.resize(size_t(info.destinationStride) * size_t(info.vertexCount));
        info.destination = m_SkinnedVertices.data();
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinWithGPU(uint32_t channels, int flags, SkinMeshInfo& info,
                                             SkinMatrixJobRecord* job)
{
    if (!PrepareSkin(channels, flags, info, job))
        return false;
    // Uploads the source vertices and influences only for a new destination or a changed mesh;
    // other frames send just bone matrices. The dirty flag is passed to the upload, so it may be
    // cleared only afterwards.
    if (info.skinOnGPU && (m_GPUSkinningInfo->GetDestVBO() == nullptr || m_SourceDirty))
    {
        const VertexData& data = m_CachedMesh->GetVertexData();
        m_GPUSkinningInfo->SetVertexCount(info.vertexCount);
        m_GPUSkinningInfo->SetChannelMask(data.GetStream(0).channelMask);
        m_GPUSkinningInfo->SetStride(info.sourceStride);
        m_GPUSkinningInfo->SetDestVBO(m_VBO);
        m_GPUSkinningInfo->SetBonesPerVertex(info.bonesPerVertex);
        GetGfxDevice()->UpdateSkinSourceData(m_GPUSkinningInfo, info.source, info.influences, m_SourceDirty);
    }
    info.gpuSkinningInfo = m_GPUSkinningInfo;
    m_SourceDirty = false;
    return true;
}

// Takes an info that PrepareSkin filled successfully, with the same flags: kSkinIntoCPUArray
// decides there whether info.destination is set and here whether the device gets a vertex buffer.
void SkinnedMeshRenderer::DispatchSkin(SkinMeshInfo& info, bool lastGPU, uint32_t fence, int flags)
{
    GfxDevice& device = *GetGfxDevice();
    if (info.skinOnGPU)
    {
        // The matrices go to the device before Release gives up their array.
        device.UpdateSkinBonePoses(info.gpuSkinningInfo, info.boneCount, info.boneMatrices);
        info.Release();
        device.SkinOnGPU(info.gpuSkinningInfo, lastGPU);
        device.GetFrameStats().counters.gpuSkinnedMeshes += 1;
        return;
    }
    // The source and influences belong to the mesh, so it is marked with this batch's fence before
    // the work is handed out.
    m_CachedMesh->SetCPUFence(fence);
    device.SkinMesh(info, (flags & kSkinIntoCPUArray) ? nullptr : m_VBO);
}

// Passes pointers into the interleaved array, not copies. With a stride of 40 and a normal offset
// of 12, normals lie at bytes 12, 52, 92 and so on.
void SkinnedMeshRenderer::HandOverToCloth()
{
    const SkinnedLayout& layout = m_SkinnedLayout;
    if (m_Cloth == nullptr || m_SkinnedVertices.empty() || layout.stride < sizeof(Vector3f))
        return;
    uint8_t* base = m_SkinnedVertices.data();
    auto* positions = reinterpret_cast<Vector3f*>(base);
    auto* normals = layout.normalOffset >= 0 ? reinterpret_cast<Vector3f*>(base + layout.normalOffset) : nullptr;
    auto* tangents = layout.tangentOffset >= 0 ? reinterpret_cast<float*>(base + layout.tangentOffset) : nullptr;
    static_cast<SkinnedCloth*>(m_Cloth)->SetSkinnedBuffers(positions, normals, tangents, layout.stride);
}

void SkinnedMeshRenderer::CopySkinnedVerticesToVBOs(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_SkinnedVertices.empty() || renderer->m_VBO == nullptr)
            continue;
        VertexStreamMapping mapping;
        if (!renderer->m_VBO->MapVertexStream(mapping, 0))
            continue;
        // The smaller size wins, so neither side is overrun: 4000 skinned bytes into a mapping of
        // 80 vertices of 40 bytes copy 3200.
        const size_t bytes = std::min(renderer->m_SkinnedVertices.size(), size_t(mapping.stride) * mapping.vertexCount);
        std::copy_n(renderer->m_SkinnedVertices.data(), bytes, static_cast<uint8_t*>(mapping.data));
        renderer->m_VBO->UnmapVertexStream(0);
    }
}

// Skins this one renderer outside the shared pass. Flags of 0 mean the CPU path straight into the
// vertex buffer, and the null job makes PrepareSkin calculate the matrices at once.
bool SkinnedMeshRenderer::SkinNow(uint32_t channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const uint32_t fence = device->GetNextCPUFence();
    device->BeginSkinning(1);
    SkinMeshInfo info;
    const bool prepared = PrepareSkin(channels, 0, info, nullptr);
    if (prepared)
        DispatchSkin(info, false, fence, 0);
    // Runs even if the preparation failed, so that BeginSkinning is always matched.
    device->EndSkinning();
    device->InsertCPUFence();
    return prepared;
}
