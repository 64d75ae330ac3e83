/*
 * Registers the text library first, then the formatters of the time types, and collects the
 * classes in one list that later calls return unchanged.
 */
#include "Platform/Managed/Time/TimeLibrary.h"

#include "Platform/Managed/Text/TextLibrary.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/Random.h"
#include "Platform/Managed/Time/Stopwatch.h"
#include "Platform/Managed/Time/TimeSpan.h"

namespace managed {

const std::vector<Class*>& RegisterTimeLibrary() {
    // Initialising a function-local static runs the lambda once, even when several threads make
    // the first call together.
    static const std::vector<Class*> s_Classes = [] {
        RegisterTextLibrary();
        RegisterTimeSpan();
        RegisterDateTime();
        return std::vector<Class*>{
            TimeSpan::StaticClass(),  DateTime::StaticClass(), ClassOf<DateTimeKind>(), ClassOf<DayOfWeek>(),
            Stopwatch::StaticClass(), Random::StaticClass(),
        };
    }();
    return s_Classes;
}

}  // namespace managed
