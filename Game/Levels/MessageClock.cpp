/*
 * Reads a date text from the local progress store and turns it into whole seconds from the current
 * UTC time, with 0 standing for no wait.
 */
#include "Game/Levels/MessageClock.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Time/DateTime.h"

MANAGED_REGISTER(Game::MessageClock, Game::kGameImage, "", "MessageClock")
{
    builder.Sealed();
    MANAGED_METHOD(SecondsUntilDate);
}

namespace Game
{
int32_t MessageClock::SecondsUntilDate()
{
    if (!ProgressStore::Store)
        return 0;
    managed::Ref<managed::String> stored = ProgressStore::GetString(managed::String::FromUtf8(kStoredMessageKey), nullptr,
                                                                    ProgressStore::LocalStore, nullptr);
    managed::DateTime date;
    if (!stored || !managed::DateTime::TryParse(stored, date))
        return 0;
    // Rounding down comes before the test, so 1.9 seconds count as 1 and 0.9 as none.
    const double seconds = std::floor((date - managed::DateTime::get_UtcNow()).get_TotalSeconds());
    if (seconds <= 0)
        return 0;
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined.
    return seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds);
}
}  // namespace Game
