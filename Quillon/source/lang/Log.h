#pragma once
// The framework's log: write hands one record to every registered listener on
// the calling thread, with the file, function and line of the call that wrote
// it. Without listeners nothing is formatted. Listeners may be added and
// removed while other threads log: removal waits until no call of any
// listener is under way, so a removed listener is never called again.
// A listener must therefore not remove a listener from inside its onLog.

#include <cstdint>
#include <string>
#include <string_view>

#include "Quillon/source/lang/SourcePlace.h"

namespace lang {
namespace log {

// A typed level, so that no bare number passes for one; the numbers are those listeners hand on.
enum class Level : int32_t
{
    Audit = 0,
    Error = 1,
    Warning = 2,
    Info = 3,
    Debug = 4,
    Verbose = 5,
};
// The levels as calls name them: lang::log::Error.
inline constexpr Level Audit = Level::Audit;
inline constexpr Level Error = Level::Error;
inline constexpr Level Warning = Level::Warning;
inline constexpr Level Info = Level::Info;
inline constexpr Level Debug = Level::Debug;
inline constexpr Level Verbose = Level::Verbose;

// Valid only during the listener's call.
struct Record
{
    int64_t time;  // milliseconds since 1970 on the monotonic base
    const char* file;
    const char* function;
    int32_t line;
    Level level;
    std::string message;
    std::string tag;
};

// Listeners are called concurrently when several threads log.
class Listener
{
public:
    virtual void onLog(const Record& record) = 0;
    virtual ~Listener() = default;
};

// A record's tag and the place of the call it comes from: a call names its tag, and the place is
// taken where the call stands. A helper that logs for its callers takes their place as a
// defaulted lang::SourcePlace parameter and passes it on.
struct Origin
{
    Origin(const char* tag, lang::SourcePlace where = lang::SourcePlace::current()) : tag(tag), where(where) {}
    Origin(const std::string& tag, lang::SourcePlace where = lang::SourcePlace::current())
        : tag(tag), where(where)
    {
    }

    std::string_view tag;
    lang::SourcePlace where;
};

// The way code logs: the record's file, function (its bare name, "flush", the same under every
// compiler) and line are those of the call.
void write(const Origin& origin, Level level, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A record whose place is given, for records that come from elsewhere.
void print(const std::string& tag, const char* file, const char* function, int32_t line, Level level,
           const char* format, ...) __attribute__((format(printf, 6, 7)));

// A listener is registered at most once; removing the last one frees the
// registry and its message buffer.
void addListener(Listener* listener);
void removeListener(Listener* listener);

// "ERROR", ...; "UNKNOWN" for a number that is no level.
const char* levelName(Level level);

}
}
