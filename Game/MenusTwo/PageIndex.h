#pragma once
// PageIndex: the page a paged list may show. A stored or stepped page outside the pages there are
// opens the nearest one; a list without pages shows page 0.
#include <cstdint>

namespace Game
{
struct PageIndex
{
    static int32_t Clamp(int32_t page, int32_t pageCount)
    {
        const int32_t last = pageCount > 1 ? pageCount - 1 : 0;
        return page < 0 ? 0 : (page > last ? last : page);
    }
};
}  // namespace Game
