#include "Platform/Managed/ClassLibrary/ClassLibrary.h"

#include "Platform/Managed/Collections/CollectionsLibrary.h"
#include "Platform/Managed/Crypto/CryptoLibrary.h"
#include "Platform/Managed/IO/IOLibrary.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"
#include "Platform/Managed/Time/TimeLibrary.h"
#include "Platform/Managed/Xml/XmlLibrary.h"

namespace managed {

void RegisterClassLibrary() {
    GetCorlibImage();
    RegisterTextLibrary();
    RegisterTimeLibrary();
    RegisterIOLibrary();
    RegisterXmlLibrary();
    RegisterCryptoLibrary();
    RegisterCollectionsLibrary();
    RegisterReflectionLibrary();
}

}  // namespace managed
