#pragma once
// The backend of tests: every call goes into the device's trace, texture
// pixels stay in memory, and a committed command buffer waits, commands and
// all, until the test's clock completes it (CompleteNext, CompleteAll), so
// that code which reuses memory only for completed frames can be checked
// frame by frame. Presented drawables are counted at commit.

#include <deque>
#include <string>

#include "Platform/Metal/Backend.h"
#include "Platform/Metal/Device.h"

namespace mtl
{
class RecordingBackend : public Backend
{
public:
    explicit RecordingBackend(std::string name = "Recording GPU") : m_Name(std::move(name)) {}

    std::string DeviceName() const override { return m_Name; }
    bool Traces() const override { return true; }
    void Commit(CommandBufferObject& commandBuffer) override;
    // Completes every buffer committed up to and including this one.
    void WaitUntilCompleted(CommandBufferObject& commandBuffer) override;

    size_t PendingCount() const { return m_Pending.size(); }
    // The oldest committed buffer that has not completed, or null.
    const CommandBufferObject* Pending(size_t index) const;
    // Completes the oldest pending buffer; false when none is pending.
    bool CompleteNext();
    void CompleteAll();
    uint64_t CommittedCount() const { return m_Committed; }

private:
    std::string m_Name;
    std::deque<ObjectRef> m_Pending;
    uint64_t m_Committed = 0;
};

// A device on a new recording backend.
Device CreateRecordingDevice();
// The recording backend of a device made by CreateRecordingDevice, else null.
RecordingBackend* GetRecordingBackend(const Device& device);
}  // namespace mtl
