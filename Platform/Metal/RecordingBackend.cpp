/*
 * Holds committed command buffers in a queue and completes them only when asked, oldest first.
 * Commit adds at the back, CompleteNext takes from the front, and WaitUntilCompleted and
 * CompleteAll are loops over CompleteNext.
 */
#include "Platform/Metal/RecordingBackend.h"

#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
void RecordingBackend::Commit(CommandBufferObject& commandBuffer)
{
    ++m_Committed;
    for (const ObjectRef& drawable : commandBuffer.drawablesToPresent)
        if (MetalLayer* layer = static_cast<DrawableObject*>(drawable.Get())->layer)
            layer->DrawablePresented();
    // Adopt takes over a reference without counting it, so the queue needs this Retain to own one
    // of its own.
    commandBuffer.Retain();
    m_Pending.push_back(ObjectRef::Adopt(&commandBuffer));
}

void RecordingBackend::WaitUntilCompleted(CommandBufferObject& commandBuffer)
{
    while (commandBuffer.status != kCommandBufferStatusCompleted && CompleteNext())
    {
    }
}

const CommandBufferObject* RecordingBackend::Pending(size_t index) const
{
    return index < m_Pending.size() ? static_cast<const CommandBufferObject*>(m_Pending[index].Get()) : nullptr;
}

bool RecordingBackend::CompleteNext()
{
    if (m_Pending.empty())
        return false;
    // This copy keeps the buffer alive once pop_front drops the queue's reference. Popping first
    // means code run by the completion no longer finds the buffer in the queue.
    ObjectRef buffer = m_Pending.front();
    m_Pending.pop_front();
    CompleteCommandBuffer(*static_cast<CommandBufferObject*>(buffer.Get()));
    return true;
}

void RecordingBackend::CompleteAll()
{
    while (CompleteNext())
    {
    }
}

Device CreateRecordingDevice() { return Device::Create(std::make_unique<RecordingBackend>()); }

RecordingBackend* GetRecordingBackend(const Device& device)
{
    return dynamic_cast<RecordingBackend*>(device.GetBackend());
}
}  // namespace mtl
