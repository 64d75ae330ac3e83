#include "Platform/Managed/Collections/Elements.h"

namespace managed::detail {

void ThrowCollectionModified() {
    Throw<InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}

void ThrowKeyNotFound() { Throw<KeyNotFoundException>("The given key was not present in the dictionary."); }

void ThrowNullKey() { Throw<ArgumentNullException>("Value cannot be null.\nParameter name: key"); }

}  // namespace managed::detail

namespace managed::detail {
void ThrowEmpty(const char* what) { Throw<InvalidOperationException>(what); }
}  // namespace managed::detail

#include "Platform/Managed/Collections/Comparer.h"
#include "Platform/Managed/Collections/Sort.h"

namespace managed::detail {
void ThrowNotComparable() { Throw<ArgumentException>("At least one object must implement IComparable."); }

void ThrowComparisonFailed(const Ref<Exception>& inner) {
    Throw(Ref<Exception>(New<InvalidOperationException>(String::FromUtf8("Failed to compare two elements in the array."), inner)));
}
}  // namespace managed::detail
