#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size, int depth)
    : m_Data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size), m_Depth(depth)
{
}

void ThreadedDisplayList::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
