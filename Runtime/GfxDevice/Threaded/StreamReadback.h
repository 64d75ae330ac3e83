#pragma once
// A variable amount of data fetched through the stream itself, for a client
// whose stream is read by another party: the writer puts a chunk size, then
// reserves a block whose first word is -1 and waits until the reader has
// replaced it by the count it copied behind it; a full chunk means more follows.

#include <cstdint>
#include <vector>

class CommandRingBuffer;
struct DeviceCaps;

// Writer side: spins on each block (there is no one to wake it); the data replaces out.
void ReadbackThroughStream(CommandRingBuffer& stream, uint32_t chunkSize, std::vector<uint8_t>& out);
// Reader side: answers one block with at most a chunk of the data; returns the count copied.
uint32_t AnswerReadback(CommandRingBuffer& stream, const void* data, uint32_t size);

// The plain values of the capability record, after its text fields: what the exchange copies.
uint8_t* CapabilityValueBytes(DeviceCaps& caps, uint32_t& outSize);
