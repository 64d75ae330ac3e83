/*
 * Maps the kit's errors, assertions and messages to log entries of three different modes,
 * replacing null strings by empty ones before they reach the log.
 */
#include "Runtime/Physics/PhysicsErrorStream.h"

#include "Runtime/Core/Log.h"

void PhysicsErrorStream::reportError(int code, const char* message, const char* file, int line)
{
    if (code == physics3d::kErrorDebugWarning)
        return;
    LogMessage(message != nullptr ? message : "", 0, file != nullptr ? file : "", line, kLogModeError, 0, 0);
}

int PhysicsErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    LogMessage(message != nullptr ? message : "", 0, file != nullptr ? file : "", line, kLogModeAssert, 0, 0);
    return 0;
}

void PhysicsErrorStream::print(const char* message)
{
    LogMessage(message != nullptr ? message : "", 0, "", 0, kLogModeLog, 0, 0);
}
