#pragma once
// A growable array of slots with a free list threaded through each slot's own next field,
// used by the run-time off-mesh connections for their links and records.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"

template <class T>
struct dtSlotPool
{
    int32_t freeHead = -1;
    int32_t capacity = 0;
    T* data = nullptr;

    // Takes the free head, growing the pool first when none is free (twice the capacity, or 4);
    // -1 when the pool cannot grow. The slot's next field is set to 0.
    int32_t acquire()
    {
        if (freeHead == -1 && !grow(capacity == 0 ? 4 : capacity * 2))
            return -1;
        const int32_t index = freeHead;
        freeHead = dtSlotNext(data[index]);
        dtSetSlotNext(data[index], 0);
        return index;
    }

    void releaseSlot(int32_t index)
    {
        dtSetSlotNext(data[index], freeHead);
        freeHead = index;
    }

    // Keeps the contents; the new slots become the free list, the first new one at its head.
    bool grow(int32_t newCapacity)
    {
        if (newCapacity <= capacity || newCapacity > (1 << 24))
            return false;
        void* grown = navReallocate(data, sizeof(T) * size_t(newCapacity));
        if (grown == nullptr)
            return false;
        data = static_cast<T*>(grown);
        for (int32_t i = capacity; i < newCapacity; ++i)
        {
            data[i] = T();
            dtSetSlotNext(data[i], i + 1 < newCapacity ? i + 1 : freeHead);
        }
        freeHead = capacity;
        capacity = newCapacity;
        return true;
    }

    // Every slot free again, in index order.
    void reset()
    {
        for (int32_t i = 0; i < capacity; ++i)
            dtSetSlotNext(data[i], i + 1 < capacity ? i + 1 : -1);
        freeHead = capacity > 0 ? 0 : -1;
    }

    void destroy()
    {
        navFree(data);
        data = nullptr;
        capacity = 0;
        freeHead = -1;
    }
};
