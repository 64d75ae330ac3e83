#pragma once
// The exceptions that the container proxies raise themselves, before any native call: one set
// of texts for every list and map.
namespace Svc::ContainerErrors {

// argument-null naming the parameter ("array", "collection").
[[noreturn]] void ThrowNullArgument(const char* paramName);
// argument-out-of-range naming the parameter, with the shared message for a negative number.
[[noreturn]] void ThrowNegative(const char* paramName);
// argument: the range to copy reaches past the source or the destination.
[[noreturn]] void ThrowCopyTooLong();
// argument-out-of-range naming the capacity setter's value, no message.
[[noreturn]] void ThrowCapacityBelowCount();
// invalid-operation: Current before the first MoveNext (or after Reset or Dispose).
[[noreturn]] void ThrowNotStarted();
// invalid-operation: the count changed during the walk, or the walk is past its end.
[[noreturn]] void ThrowCollectionChanged();
// null-reference: an enumerator made over no container.
[[noreturn]] void ThrowNoCollection();

}  // namespace Svc::ContainerErrors
