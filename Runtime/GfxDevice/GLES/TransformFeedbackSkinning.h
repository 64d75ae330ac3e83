#pragma once
// The OpenGL ES 3.0 device's transform-feedback skinning: the program cache,
// the staging arrays of the bone-matrix methods, and the queue of meshes to
// skin, run as one batch with rasterisation off, sorted by program. The
// device owns one; every skinning info it hands out refers to it.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/GLES/TransformFeedbackPrograms.h"

class GfxDeviceGLES30;
class TFMethod;
class TransformFeedbackSkinningInfo;

class TransformFeedbackSkinning
{
public:
    explicit TransformFeedbackSkinning(GfxDeviceGLES30& device) : m_Device(device) {}
    // Releases the programs; infos still alive let go of their GL objects and
    // are skipped from then on.
    ~TransformFeedbackSkinning();
    TransformFeedbackSkinning(const TransformFeedbackSkinning&) = delete;
    TransformFeedbackSkinning& operator=(const TransformFeedbackSkinning&) = delete;

    GfxDeviceGLES30& GetDevice() { return m_Device; }
    TFSkinningProgramCache& GetPrograms() { return m_Programs; }

    // The method for a padded bone count, first fit of uniforms, uniform
    // buffer and texture; null when none can take it.
    TFMethod* ChooseMethod(int boneCount);

    // Queued once per info, keyed so that one program's meshes run together.
    void Queue(TransformFeedbackSkinningInfo& info, uint64_t key);
    void Remove(TransformFeedbackSkinningInfo& info);
    // Skins every queued mesh and empties the queue.
    void RunPending();
    size_t GetPendingCount() const { return m_Pending.size(); }

    void Register(TransformFeedbackSkinningInfo& info) { m_Infos.insert(&info); }
    void Unregister(TransformFeedbackSkinningInfo& info) { m_Infos.erase(&info); }
    // After a context loss: every GL name of the programs and infos is gone.
    void ForgetGLObjects();

private:
    GfxDeviceGLES30& m_Device;
    TFSkinningProgramCache m_Programs;
    std::map<uint64_t, TransformFeedbackSkinningInfo*> m_Pending;
    std::set<TransformFeedbackSkinningInfo*> m_Infos;
    std::vector<float> m_TextureStaging;
    std::vector<float> m_UniformBufferStaging;
};
