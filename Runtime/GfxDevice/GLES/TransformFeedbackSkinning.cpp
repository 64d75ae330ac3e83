/*
 * Collects meshes waiting to be skinned in an ordered map and runs them in one pass per entry, so
 * entries whose keys share their high half, the program name, run side by side. The map and the
 * set of infos hold plain pointers, so an info must leave both before it dies. After a batch, the
 * GL bindings it used are reset.
 */
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinning.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackMethods.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningInfo.h"

TransformFeedbackSkinning::~TransformFeedbackSkinning()
{
    m_Pending.clear();
    // Detach clears each info's pointer to this object, so an info destroyed later does not call
    // back into it. It leaves the set alone, which keeps this loop valid.
    for (TransformFeedbackSkinningInfo* info : m_Infos)
        info->Detach();
    m_Infos.clear();
    m_Programs.Release();
}

TFMethod* TransformFeedbackSkinning::ChooseMethod(int boneCount)
{
    if (UniformTFMethod::Fits(boneCount))
        return NewObject<UniformTFMethod>(kMemGfxDevice);
    if (UniformBufferTFMethod::Fits(boneCount))
        return NewObject<UniformBufferTFMethod>(kMemGfxDevice, m_UniformBufferStaging);
    if (TextureTFMethod::Fits(boneCount))
        return NewObject<TextureTFMethod>(kMemGfxDevice, m_Device, m_TextureStaging);
    return nullptr;
}

void TransformFeedbackSkinning::Queue(TransformFeedbackSkinningInfo& info, uint64_t key)
{
    // Queued again under another program: the old entry goes, so it runs once.
    if (info.isPending && info.pendingKey != key)
        m_Pending.erase(info.pendingKey);
    m_Pending[key] = &info;
    info.isPending = true;
    info.pendingKey = key;
}

void TransformFeedbackSkinning::Remove(TransformFeedbackSkinningInfo& info)
{
    if (info.isPending)
        m_Pending.erase(info.pendingKey);
    info.isPending = false;
}

void TransformFeedbackSkinning::RunPending()
{
    if (m_Pending.empty())
        return;
    GL().Enable(GL_RASTERIZER_DISCARD);
    for (auto& [key, info] : m_Pending)
    {
        // Cleared before the pass, since the map entry goes only after the loop.
        info->isPending = false;
        info->RunPass();
    }
    m_Pending.clear();
    GL().Disable(GL_RASTERIZER_DISCARD);
    GL().BindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    GL().BindVertexArray(0);
    GL().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    GL().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    // Binding point 0 changed under the device's uniform buffers.
    m_Device.ResetUniformBufferBindings();
}

void TransformFeedbackSkinning::ForgetGLObjects()
{
    // Nothing is deleted through GL here; the names are just dropped.
    m_Pending.clear();
    for (TransformFeedbackSkinningInfo* info : m_Infos)
        info->ForgetGLObjects();
    m_Programs.Forget();
}
