/*
 * Keeps the collections' throwing helpers out of line, so that the header's templates contain only
 * calls to them, none of which returns.
 */
#include "Platform/Managed/Collections/Elements.h"

namespace managed::detail {

void ThrowKeyNotFound() { Throw<KeyNotFoundException>("The given key was not present in the dictionary."); }

void ThrowNullKey() { Throw<ArgumentNullException>("Value cannot be null.\nParameter name: key"); }

}  // namespace managed::detail

namespace managed::detail {
void ThrowEmpty(const char* what) { Throw<InvalidOperationException>(what); }
}  // namespace managed::detail
