/*
 * Compiles the one instantiation that the header declares extern.
 */
#include "Platform/Managed/Collections/Dictionary.h"

namespace managed {

template class Dictionary<Ref<String>, Ref<String>>;

}  // namespace managed
