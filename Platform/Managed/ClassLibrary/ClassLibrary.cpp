/*
 * Gathers the classes of the seven area libraries into one list by calling their registration
 * functions.
 */
#include "Platform/Managed/ClassLibrary/ClassLibrary.h"

#include "Platform/Managed/Collections/CollectionsLibrary.h"
#include "Platform/Managed/Crypto/CryptoLibrary.h"
#include "Platform/Managed/IO/IOLibrary.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"
#include "Platform/Managed/Time/TimeLibrary.h"
#include "Platform/Managed/Xml/XmlLibrary.h"

namespace managed {

const std::vector<Class*>& RegisterClassLibrary() {
    // The initializer runs once, even when several threads call together, so later calls return
    // the same vector and the reference stays valid.
    static const std::vector<Class*> s_Classes = [] {
        std::vector<Class*> all;
        for (const std::vector<Class*>* area :
             {&RegisterTextLibrary(), &RegisterTimeLibrary(), &RegisterIOLibrary(), &RegisterXmlLibrary(),
              &RegisterCryptoLibrary(), &RegisterCollectionsLibrary(), &RegisterReflectionLibrary()})
            all.insert(all.end(), area->begin(), area->end());
        return all;
    }();
    return s_Classes;
}

}  // namespace managed
