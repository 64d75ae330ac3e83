#pragma once
// Where the kit reports its errors, assertion failures and plain messages.

namespace physics3d
{
// Error codes of reportError.
enum ErrorCode
{
    kErrorInvalidParameter = 1,
    kErrorInvalidOperation = 2,
    kErrorOutOfMemory = 3,
    kErrorInternal = 4,
    kErrorDebugWarning = 206,
};

class UserOutputStream
{
public:
    virtual ~UserOutputStream() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
    // Returns what the kit should do next; 0 continues.
    virtual int reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};
}
