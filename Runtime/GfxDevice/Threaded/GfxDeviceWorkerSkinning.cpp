// The worker's replay of skinning (the CPU pass, one job per mesh into its buffer, and GPU skinning) and of the batching statistics.

#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4f.h"

using namespace gfxstream;

// The flag is set up front, and a command without a case here falls to default, which clears it
// before anything is read from the stream. A case must read its payload in the order it was
// written, because later reads go on from where these end.
void GfxDeviceWorker::ExecuteBatchingCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdAddBatchingStats:
    {
        // Three int32 counts lie side by side, 3 * 4 = 12 bytes.
        const int32_t* counts = static_cast<const int32_t*>(stream.ReadValue(12, 4));
        if (counts != nullptr)
            device.AddBatchingStats(counts[0], counts[1], counts[2]);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdBeginSkinning: BeginSkinningPass(Read<int32_t>(stream)); break;
    case kGfxCmdSkinMesh:
    {
        const SkinMeshInfo info = ReadCopy<SkinMeshInfo>(stream);
        const ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        // info is a copy, so its stream space can be given back before QueueSkinJob, which may run
        // the whole skinning inline.
        stream.ReadReleaseData();
        QueueSkinJob(info, RealVBO(cell));
        break;
    }
    case kGfxCmdEndSkinning: EndSkinningPass(); break;
    case kGfxCmdDeleteGPUSkinningInfo: device.DeleteGPUSkinningInfo(ReadPointer<GPUSkinningInfo>(stream)); break;
    case kGfxCmdSkinOnGPU:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        const ThreadedVBOCell* cell = ReadPointer<ThreadedVBOCell>(stream);
        const GfxCmdSkinningValues values = Read<GfxCmdSkinningValues>(stream);
        const int32_t last = Read<int32_t>(stream);
        // The reads above stand outside this test, so a null info still takes the full payload off
        // the stream. Values and destination have to be in place before SkinOnGPU works with them.
        if (info != nullptr)
        {
            ClientGPUSkinningInfo::Apply(*info, values);
            info->SetDestVBO(RealVBO(cell));
        }
        device.SkinOnGPU(info, last != 0);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdUpdateSkinSourceData:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        // Vertices and skin travel as addresses, not as bytes in the stream, so the client must
        // keep both arrays alive and unchanged until this command has run.
        const void* vertices = ReadPointer<const void>(stream);
        const void* skin = ReadPointer<const void>(stream);
        const GfxCmdSkinningValues values = Read<GfxCmdSkinningValues>(stream);
        const int32_t dirty = Read<int32_t>(stream);
        if (info != nullptr)
            ClientGPUSkinningInfo::Apply(*info, values);
        device.UpdateSkinSourceData(info, vertices, skin, dirty != 0);
        break;
    }
    case kGfxCmdUpdateSkinBonePoses:
    {
        GPUSkinningInfo* info = ReadPointer<GPUSkinningInfo>(stream);
        const int32_t count = Read<int32_t>(stream);
        // A pose takes 64 bytes, so 3 poses read 192. A zero or negative count reads nothing and
        // leaves the vector below empty.
        const void* poses = count > 0 ? stream.ReadValue(uint32_t(count) * 64u, 4) : nullptr;
        std::vector<Matrix4x4f> copies(size_t(std::max(count, 0)));
        if (poses != nullptr)
            memcpy(static_cast<void*>(copies.data()), poses, size_t(count) * 64u);
        device.UpdateSkinBonePoses(info, count, copies.data());
        stream.ReadReleaseData();
        break;
    }
    default: handled = false; break;
    }
}

void GfxDeviceWorker::BeginSkinningPass(int32_t count)
{
    // A negative count becomes a capacity of 0, so a mesh queued after it is refused instead of
    // growing the list.
    m_SkinCapacity = std::max(count, 0);
    m_SkinJobs.clear();
    m_SkinJobs.reserve(size_t(m_SkinCapacity));
    // -1 means that there is no group: QueueSkinJob then calls the job function itself and
    // EndSkinningPass has nothing to wait for.
    m_SkinGroup = IsJobSchedulerCreated() && count > 0 ? GetJobScheduler().BeginGroup(count) : -1;
}

void GfxDeviceWorker::QueueSkinJob(const SkinMeshInfo& info, VBO* vbo)
{
    // Running jobs hold their records by address: the list never grows past its reservation.
    if (int32_t(m_SkinJobs.size()) >= m_SkinCapacity)
    {
        ErrorString(FormatString("SkinMesh beyond the %d announced to BeginSkinning: skipped", m_SkinCapacity));
        // The refused record never enters m_SkinJobs, so the pass's end would not release it. The
        // copy is there because info is const.
        SkinMeshInfo skipped = info;
        skipped.Release();
        return;
    }
    m_SkinJobs.push_back(info);
    SkinMeshInfo& job = m_SkinJobs.back();
    const SkinMeshJobFunction function = GetSkinMeshJob();
    VertexStreamMapping mapping;
    // Without a mapping the record stays for its release at the pass's end, and no job runs.
    if (vbo == nullptr || function == nullptr || !vbo->MapVertexStream(mapping, 0))
        return;
    // Noted before the fit test, so that a buffer which was mapped and then turned down is still
    // unmapped at the pass's end.
    m_SkinBuffers.push_back(vbo);
    // Strides must be equal, while the stream may have vertices to spare: 100 mapped vertices take
    // a record of 80. A negative vertexCount converts to a huge unsigned number, -1 to 4294967295,
    // and is turned down as too many.
    if (mapping.data == nullptr || mapping.stride != uint32_t(job.destinationStride) ||
        uint32_t(job.vertexCount) > mapping.vertexCount)
    {
        ErrorString(FormatString("Skinning record of %d vertices of %d bytes does not fit its vertex stream",
                                 job.vertexCount, job.destinationStride));
        return;
    }
    job.destination = mapping.data;
    // If the scheduler does not take the job, it runs here on the worker, so the mesh is skinned
    // either way.
    if (m_SkinGroup < 0 || !GetJobScheduler().SubmitJob(m_SkinGroup, function, &job, nullptr))
        function(&job);
}

void GfxDeviceWorker::EndSkinningPass()
{
    // The wait comes first, because running jobs still read their records and write into the
    // mapped streams. Releasing or unmapping earlier would pull that memory from under them.
    if (m_SkinGroup >= 0)
        GetJobScheduler().WaitForGroup(m_SkinGroup);
    m_SkinGroup = -1;
    for (SkinMeshInfo& job : m_SkinJobs)
        job.Release();
    m_SkinJobs.clear();
    for (VBO* vbo : m_SkinBuffers)
        vbo->UnmapVertexStream(0);
    m_SkinBuffers.clear();
    m_SkinCapacity = 0;
}
