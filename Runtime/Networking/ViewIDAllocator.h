#pragma once
// View identifiers in batches. The server hands out batch numbers and remembers the player that
// owns each; a client keeps the batches it was granted and the identifiers of them it has not used.
// Batch n covers allocated identifiers n x batch size to (n + 1) x batch size - 1; scene
// identifiers always belong to the server.
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Networking/NetworkViewID.h"

class ViewIDAllocator
{
public:
    static constexpr int32_t kDefaultBatchSize = 50;
    static constexpr int32_t kDefaultReserve = 100;

    void Reset(int32_t batchSize, int32_t reserve, int32_t serverPlayerIndex, int32_t ownPlayerIndex);
    // Server: the batch's owner becomes the player; the batch number is its position.
    uint32_t GrantBatch(int32_t playerIndex);
    // Client: the batch and its identifiers become this peer's.
    void AddBatch(uint32_t batch);
    // Player index, or -1 for an allocated identifier beyond the server's table.
    int32_t FindOwner(const NetworkViewID& viewID) const;

    // The next unused identifier of this peer: from the free ranges; a server with none left grants
    // itself a batch first. The zero identifier when a client has none left.
    NetworkViewID AllocateViewID();
    int32_t FreeCount() const;

    int32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetReserve() const { return m_Reserve; }
    int32_t GetOwnPlayerIndex() const { return m_OwnPlayerIndex; }
    int32_t GetServerPlayerIndex() const { return m_ServerPlayerIndex; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<int32_t>& GetOwnBatches() const { return m_OwnBatches; }
    int32_t m_OutstandingRequests = 0;

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<int32_t> m_OwnBatches;
    std::vector<std::pair<int32_t, int32_t>> m_FreeRanges;  // (first id, count)
    int32_t m_BatchSize = kDefaultBatchSize;
    int32_t m_Reserve = kDefaultReserve;
    int32_t m_OwnPlayerIndex = -1;
    int32_t m_ServerPlayerIndex = 0;
};
