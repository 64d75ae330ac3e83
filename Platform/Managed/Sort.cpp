/*
 * Keeps the process-wide string order in an atomic pointer, read anew for each string comparison,
 * and defines the throwing helpers of the sort templates.
 */
#include "Platform/Managed/Sort.h"

#include "Platform/Managed/String.h"

namespace managed {

namespace {
int32_t OrdinalOrder(const String* a, const String* b) {
    int result = a->View().compare(b->View());
    return (result > 0) - (result < 0);
}

std::atomic<StringOrder> g_StringOrder{&OrdinalOrder};
}  // namespace

// Null puts the ordinal order back, so the stored pointer is never null and CompareStrings can
// call it unchecked.
void SetStringOrder(StringOrder order) { g_StringOrder.store(order != nullptr ? order : &OrdinalOrder, std::memory_order_release); }

namespace detail {
int32_t CompareStrings(const String* a, const String* b) { return g_StringOrder.load(std::memory_order_acquire)(a, b); }

void ThrowNotComparable() { Throw<ArgumentException>("At least one object must implement IComparable."); }

void ThrowComparisonFailed(const Ref<Exception>& inner) {
    Throw(Ref<Exception>(New<InvalidOperationException>(String::FromUtf8("Failed to compare two elements in the array."), inner)));
}
}  // namespace detail

}  // namespace managed
