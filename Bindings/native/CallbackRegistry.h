#pragma once
// The callbacks through which the script side receives the wrappers' errors and texts: eleven
// general exception callbacks (codes 0 to 10), three argument exception callbacks (argument,
// argument-null, argument-out-of-range) and the string callback. The script side registers them
// before its first call; a later registration replaces them. A wrapper that needs a callback no
// one has registered logs that and goes on with its neutral result.
#include <cstdint>

extern "C" {

typedef void (*svcbind_ExceptionCallback)(const char* message);
typedef void (*svcbind_ExceptionArgumentCallback)(const char* message, const char* paramName);
// Returns a new copy of the text that the receiver frees (the script side's marshalling allocator).
typedef char* (*svcbind_StringCallback)(const char* text);

void svcbind_RegisterExceptionCallbacks(svcbind_ExceptionCallback application, svcbind_ExceptionCallback arithmetic,
                                        svcbind_ExceptionCallback divideByZero, svcbind_ExceptionCallback indexOutOfRange,
                                        svcbind_ExceptionCallback invalidCast, svcbind_ExceptionCallback invalidOperation,
                                        svcbind_ExceptionCallback io, svcbind_ExceptionCallback nullReference,
                                        svcbind_ExceptionCallback outOfMemory, svcbind_ExceptionCallback overflow,
                                        svcbind_ExceptionCallback system);
void svcbind_RegisterExceptionArgumentCallbacks(svcbind_ExceptionArgumentCallback argument,
                                                svcbind_ExceptionArgumentCallback argumentNull,
                                                svcbind_ExceptionArgumentCallback argumentOutOfRange);
void svcbind_RegisterStringCallback(svcbind_StringCallback callback);

// Calls the general callback of the code (0 to 10) with the message.
void svcbind_SetPendingException(int32_t code, const char* message);
// Calls the argument callback of the code (0 to 2) with both texts.
void svcbind_SetPendingArgumentException(int32_t code, const char* message, const char* paramName);

}  // extern "C"

namespace svc::bind {

// The general kinds, in registration order.
enum ExceptionCode : int32_t {
    kApplicationException = 0,
    kArithmeticException = 1,
    kDivideByZeroException = 2,
    kIndexOutOfRangeException = 3,
    kInvalidCastException = 4,
    kInvalidOperationException = 5,
    kIOException = 6,
    kNullReferenceException = 7,
    kOutOfMemoryException = 8,
    kOverflowException = 9,
    kSystemException = 10,
};
inline constexpr int32_t kExceptionCodeCount = 11;

enum ArgumentExceptionCode : int32_t {
    kArgumentException = 0,
    kArgumentNullException = 1,
    kArgumentOutOfRangeException = 2,
};
inline constexpr int32_t kArgumentExceptionCodeCount = 3;

// The string callback's copy of a text; null (and a log line) while none is registered.
char* copyTextForScript(const char* text);

}  // namespace svc::bind
