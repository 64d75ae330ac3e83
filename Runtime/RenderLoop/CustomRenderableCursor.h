#pragma once
// The camera manager's custom renderables (the scene's halos) drawn among one pass's items by render
// queue: a pass owns the renderables of its queue range [minimum, maximum); each is drawn before the
// first item of a higher queue than its own, and those left after the last item.

#include <cstdint>
#include <utility>
#include <vector>

// The opaque pass's queue range is [0, kOpaquePassQueueEnd), the transparent pass's from there to
// kTransparentPassQueueEnd.
inline constexpr int32_t kOpaquePassQueueEnd = 2501;
inline constexpr int32_t kTransparentPassQueueEnd = 5000;

class CustomRenderable;
class CameraCullOutput;
class RendererBatchQueue;

class CustomRenderableCursor
{
public:
    // With skip set, the pass draws none.
    CustomRenderableCursor(const CameraCullOutput& output, int32_t queueMinimum, int32_t queueMaximum, bool skip);

    // Before an item: when its queue is above the last one reached, flushes the batcher and draws the
    // renderables up to that queue. True when one was drawn (the device's pass state is then its own).
    bool AdvanceTo(int32_t itemQueue, RendererBatchQueue& batcher);
    // After the last item: flushes the batcher and draws the renderables left in the range.
    bool Finish(RendererBatchQueue& batcher);

private:
    bool DrawWhile(int32_t lastQueue);

    const CameraCullOutput& m_Output;
    std::vector<std::pair<int32_t, CustomRenderable*>> m_Renderables;
    size_t m_Next = 0;
    int32_t m_Minimum;
    int32_t m_Maximum;
    int32_t m_Current;
};
