#pragma once
// How a send travels. Priorities are accepted and kept for the caller's sake; every packet is sent
// in the order given. Reliable sends arrive in order per ordering channel; unreliable sequenced
// ones may be lost but never arrive after a later one of the same channel.
namespace peer
{
enum PacketPriority
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3,
};

enum PacketReliability
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
    kReliableSequenced = 4,
};

// Ordering channels a send may name (0 .. kOrderingChannelCount - 1).
constexpr int kOrderingChannelCount = 8;
}  // namespace peer
