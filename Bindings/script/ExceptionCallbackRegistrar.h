#pragma once
// The fourteen exception callbacks that the native wrappers report through, and their
// registration (once, by EnsureBindingRegistered). Each callback builds the script-level
// exception of its kind and parks it on the calling thread: an exception already pending there
// becomes the new one's inner exception, or, for argument-null and argument-out-of-range (which
// take no inner exception), its message is appended to the new message after kEarlierSeparator.
namespace Svc {

class ExceptionCallbackRegistrar {
public:
    static constexpr const char* kEarlierSeparator = " | earlier pending exception: ";

    // Registers the eleven general callbacks and the three argument callbacks with the native side.
    static void Register();

    static void PendApplication(const char* message);
    static void PendArithmetic(const char* message);
    static void PendDivideByZero(const char* message);
    static void PendIndexOutOfRange(const char* message);
    static void PendInvalidCast(const char* message);
    static void PendInvalidOperation(const char* message);
    static void PendIO(const char* message);
    static void PendNullReference(const char* message);
    static void PendOutOfMemory(const char* message);
    static void PendOverflow(const char* message);
    static void PendSystem(const char* message);
    static void PendArgument(const char* message, const char* paramName);
    static void PendArgumentNull(const char* message, const char* paramName);
    static void PendArgumentOutOfRange(const char* message, const char* paramName);
};

}  // namespace Svc
