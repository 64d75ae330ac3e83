#pragma once
// The networking's log entries by mark and debug level: E an error and L a plain entry always;
// e an error at level 0 or higher; i a plain entry at level 1 or higher; f a plain entry at level 2
// or higher. Gated entries name the network view concerned when there is one.
enum NetworkLogMark
{
    kNetLogError,        // E
    kNetLogPlain,        // L
    kNetLogGatedError,   // e
    kNetLogInfo,         // i
    kNetLogTrace,        // f
};

void NetworkLog(int debugLevel, NetworkLogMark mark, int instanceID, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Whether an entry of the mark shows at the level.
bool NetworkLogShows(int debugLevel, NetworkLogMark mark);
