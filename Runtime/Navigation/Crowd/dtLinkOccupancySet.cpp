/*
 * Holds polygon references in an unsorted array that is searched from the front and owned until
 * release.
 */
#include "Runtime/Navigation/Crowd/dtLinkOccupancySet.h"

#include "Runtime/Navigation/TileLibrary/NavMemory.h"

dtLinkOccupancySet::~dtLinkOccupancySet()
{
    release();
}

bool dtLinkOccupancySet::reserve(int n)
{
    count = 0;
    if (n <= capacity)
        return true;
    void* grown = navReallocate(refs, sizeof(dtPolyRef) * size_t(n));
    if (grown == nullptr)
        return false;
    // Both members change only on success, so after a failure they still describe the old array.
    refs = static_cast<dtPolyRef*>(grown);
    capacity = n;
    return true;
}

void dtLinkOccupancySet::add(dtPolyRef ref)
{
    if (contains(ref) || count >= capacity)
        return;
    refs[count++] = ref;
}

bool dtLinkOccupancySet::contains(dtPolyRef ref) const
{
    for (int i = 0; i < count; ++i)
        if (refs[i] == ref)
            return true;
    return false;
}

void dtLinkOccupancySet::remove(dtPolyRef ref)
{
    for (int i = 0; i < count; ++i)
        if (refs[i] == ref)
        {
            // Order is not kept. Removing the last entry copies it onto itself and just lowers the
            // count.
            refs[i] = refs[--count];
            return;
        }
}

void dtLinkOccupancySet::release()
{
    navFree(refs);
    refs = nullptr;
    capacity = 0;
    count = 0;
}
