#pragma once
// MessageClock: the date of the stored message, under a fixed key of the progress store as a UTC
// date text ("2031-05-04T12:00:00Z"), and the seconds left until it.
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace Game
{
class MessageClock final : public managed::Object
{
    MANAGED_CLASS(MessageClock, managed::Object)
public:
    static constexpr const char* kStoredMessageKey = "StoredMessageDate";

    // From the clock's now to the stored date, clamped to [0, 2147483647]; 0 without a date or
    // with a text that is no date.
    static int32_t SecondsUntilDate();
};
}  // namespace Game
