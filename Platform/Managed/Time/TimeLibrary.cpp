#include "Platform/Managed/Time/TimeLibrary.h"

#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/Random.h"
#include "Platform/Managed/Time/Stopwatch.h"
#include "Platform/Managed/Time/TimeSpan.h"

namespace managed {

void RegisterTimeLibrary() {
    RegisterTimeSpan();
    RegisterDateTime();
    Stopwatch::StaticClass();
    Random::StaticClass();
}

}  // namespace managed
