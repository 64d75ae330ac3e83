/*
 * Hands out view identifiers from numbered batches and tells which player owns an identifier.
 * Granting appends a player to the owner table, whose index is the batch number; a batch that is
 * received or self-granted becomes a free range that allocation uses up from the front. Whether
 * the peer has received batches selects the lookup: without any the owner table answers, otherwise
 * its own batch list does. Reset empties all of this, so it has to come before the first grant.
 */
#include "Runtime/Networking/ViewIDAllocator.h"

namespace viewidallocator_detail
{
// Batch numbers beyond this would give identifiers outside the long encoding.
constexpr uint32_t kLargestAllocatedID = 536870911;
}

void ViewIDAllocator::Reset(int32_t batchSize, int32_t reserve, int32_t serverPlayerIndex, int32_t ownPlayerIndex)
{
    m_BatchSize = batchSize;
    m_Reserve = reserve;
    m_ServerPlayerIndex = serverPlayerIndex;
    m_OwnPlayerIndex = ownPlayerIndex;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_OutstandingRequests = 0;
}

uint32_t ViewIDAllocator::GrantBatch(int32_t playerIndex)
{
    m_BatchOwners.push_back(playerIndex);
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void ViewIDAllocator::AddBatch(uint32_t batch)
{
    m_OwnBatches.push_back(static_cast<int32_t>(batch));
    // The product is formed in 64 bits, since a large batch number would wrap in 32 and pass the
    // limit.
    if (m_BatchSize > 0 && static_cast<uint64_t>(batch) * static_cast<uint64_t>(m_BatchSize) <=
                               viewidallocator_detail::kLargestAllocatedID)
        m_FreeRanges.emplace_back(static_cast<int32_t>(batch * static_cast<uint32_t>(m_BatchSize)), m_BatchSize);
}

int32_t ViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.isSceneID != 0)
        return m_ServerPlayerIndex;
    const uint32_t batch = m_BatchSize > 0 ? viewID.id / static_cast<uint32_t>(m_BatchSize) : 0;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    for (int32_t own : m_OwnBatches)
        if (static_cast<uint32_t>(own) == batch)
            return m_OwnPlayerIndex;
    return m_ServerPlayerIndex;
}

NetworkViewID ViewIDAllocator::AllocateViewID()
{
    // Identifier 0 of batch 0 would read as the zero identifier; it is skipped.
    for (;;)
    {
        if (m_FreeRanges.empty())
        {
            // Only a peer that is the server itself and was never handed a batch may grant its
            // own; others get the zero identifier and must wait for AddBatch.
            if (!m_OwnBatches.empty() || m_OwnPlayerIndex != m_ServerPlayerIndex || m_BatchSize <= 0)
                return NetworkViewID();
            const uint32_t batch = GrantBatch(m_OwnPlayerIndex);
            if (static_cast<uint64_t>(batch) * static_cast<uint64_t>(m_BatchSize) > viewidallocator_detail::kLargestAllocatedID)
                return NetworkViewID();
            m_FreeRanges.emplace_back(static_cast<int32_t>(batch * static_cast<uint32_t>(m_BatchSize)), m_BatchSize);
        }
        auto& range = m_FreeRanges.front();
        const int32_t id = range.first;
        ++range.first;
        // An emptied range is removed at once, so the front range always has an identifier left.
        if (--range.second <= 0)
            m_FreeRanges.erase(m_FreeRanges.begin());
        if (id != 0)
            return NetworkViewID::Allocated(static_cast<uint32_t>(id));
    }
}

int32_t ViewIDAllocator::FreeCount() const
{
    int32_t count = 0;
    for (const auto& range : m_FreeRanges)
        count += range.second;
    return count;
}
