/*
 * Builds the container proxies' exceptions in one place, so that callers need just one call that
 * never returns. Errors that name a parameter go through ThrowArgument; the others throw with a
 * fixed text.
 */
#include "Bindings/script/ContainerErrors.h"

#include "Platform/Managed/Exception.h"

namespace Svc::ContainerErrors {

namespace {
// Makes the exception object itself because it carries two strings, the message and the parameter
// name. A null message becomes a null string reference and is not converted; paramName is
// converted unconditionally, so it must be a real text.
template <class E>
[[noreturn]] void ThrowArgument(const char* message, const char* paramName) {
    managed::Ref<managed::String> text = message == nullptr ? managed::Ref<managed::String>() : managed::String::FromUtf8(message);
    managed::Throw(managed::Ref<managed::Exception>(managed::New<E>(text, managed::String::FromUtf8(paramName))));
}
}  // namespace

void ThrowNullArgument(const char* paramName) {
    ThrowArgument<managed::ArgumentNullException>("Value cannot be null.", paramName);
}

void ThrowNegative(const char* paramName) {
    ThrowArgument<managed::ArgumentOutOfRangeException>("Non-negative number required.", paramName);
}

void ThrowCopyTooLong() {
    managed::Throw<managed::ArgumentException>(
        "Destination array was not long enough, or the range reaches past the end of the collection. Check the indexes, "
        "the count and the array's length.");
}

// The null selects ThrowArgument's branch without a message, leaving the parameter name as the
// only detail.
void ThrowCapacityBelowCount() { ThrowArgument<managed::ArgumentOutOfRangeException>(nullptr, "value"); }

void ThrowNotStarted() { managed::Throw<managed::InvalidOperationException>("Enumeration has not started. Call MoveNext."); }

void ThrowCollectionChanged() {
    managed::Throw<managed::InvalidOperationException>(
        "Collection was modified, or the enumeration is past its end; enumeration operation may not execute.");
}

void ThrowNoCollection() {
    managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object: no collection to enumerate.");
}

}  // namespace Svc::ContainerErrors
