#pragma once
// What the generated flat wrappers use: the pending-exception reports of the call convention,
// the guard that turns every native error into one, and the result conversions.
//
// A wrapper checks its object and then its arguments in order; the first failure reports and the
// wrapper returns its neutral result (null, 0, false or nothing) without calling the operation.
// Everything after the checks runs inside try { ... } catch (...) { reportCurrentException(); },
// so no C++ exception leaves a wrapper.
#include <string>

namespace svc::bind {

// argument-null "null string", no parameter name.
void raiseNullString();
// argument-null with the text ("svc::Identity & type is null", ...), no parameter name.
void raiseNullArgument(const char* text);
// A wrapper's own object is null (a call through a disposed or missing object): argument-null
// "Attempt to dereference null <type>".
void raiseNullSelf(const char* type);
// argument-out-of-range with no message and the parameter name ("index", "key not found", ...).
void raiseArgumentOutOfRange(const char* paramName);
// argument with the message and an empty (not absent) parameter name ("invalid range").
void raiseInvalidArgument(const char* message);

// Inside a catch block: std::out_of_range and std::invalid_argument as the two reports above,
// with the error's text; any other error as invalid-operation with its text.
void reportCurrentException();

// Runs body with every error it throws reported as above.
template <class F>
void guard(F&& body) {
    try {
        body();
    } catch (...) {
        reportCurrentException();
    }
}
// The same for an operation with a result: neutral when body throws.
template <class R, class F>
R guard(R neutral, F&& body) {
    try {
        return body();
    } catch (...) {
        reportCurrentException();
    }
    return neutral;
}

// A text result: the string callback's copy, which the receiver frees.
char* textResult(const std::string& text);

// The address a wrapper returns for a borrowed object.
template <class T>
void* address(T* object) {
    return const_cast<void*>(static_cast<const void*>(object));
}

}  // namespace svc::bind
