#pragma once
// What one pass over a text has found out about its glyphs, kept for the few
// sizes and styles its runs use, so that a text returning to a run finds it
// again; a fifth size and style takes over the oldest slot. An entry is a
// value with reset(), reset when its slot is taken over.

#include <cstddef>
#include <cstdint>

template <class Entry>
class GlyphRunSlots
{
public:
    Entry& For(int32_t size, int32_t style)
    {
        if (m_Slots[m_Last].size == size && m_Slots[m_Last].style == style)
            return m_Slots[m_Last].entry;
        for (size_t i = 0; i < kSlots; ++i)
            if (m_Slots[i].size == size && m_Slots[i].style == style)
                return m_Slots[m_Last = i].entry;
        m_Last = m_Next;
        m_Next = (m_Next + 1) % kSlots;
        Slot& slot = m_Slots[m_Last];
        slot.size = size;
        slot.style = style;
        slot.entry.reset();
        return slot.entry;
    }

private:
    static constexpr size_t kSlots = 4;
    struct Slot
    {
        // No run has a negative size: a fresh slot matches none.
        int32_t size = -1, style = -1;
        Entry entry;
    };
    Slot m_Slots[kSlots];
    size_t m_Last = 0, m_Next = 0;
};
