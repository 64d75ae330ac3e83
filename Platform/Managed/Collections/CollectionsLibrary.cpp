#include "Platform/Managed/Collections/CollectionsLibrary.h"

#include "Platform/Managed/Collections/Enumerable.h"
#include "Platform/Managed/StandardExceptions.h"

namespace managed {

void RegisterCollectionsLibrary() {
    KeyNotFoundException::StaticClass();
    LazyEnumerable::StaticClass();
}

}  // namespace managed
