/*
 * Registers the text library and then the lazy enumerable's class on the first call; later calls
 * return the same list.
 */
#include "Platform/Managed/Collections/CollectionsLibrary.h"

#include "Platform/Managed/Collections/Enumerable.h"
#include "Platform/Managed/Text/TextLibrary.h"

namespace managed {

const std::vector<Class*>& RegisterCollectionsLibrary() {
    static const std::vector<Class*> s_Classes = [] {
        RegisterTextLibrary();
        return std::vector<Class*>{LazyEnumerable::StaticClass()};
    }();
    return s_Classes;
}

}  // namespace managed
