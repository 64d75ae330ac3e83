#include "Platform/Managed/Text/TextLibrary.h"

#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/BitConverter.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/Convert.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringBuilder.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace managed {

void RegisterTextLibrary() {
    RegisterStandardExceptions();
    RegisterStringFunctions();
    RegisterCharFunctions();
    RegisterNumberFunctions();
    RegisterFormatFunctions();
    RegisterEnumFunctions();
    StringBuilder::StaticClass();
    UTF8Encoding::StaticClass();
    UnicodeEncoding::StaticClass();
    Convert::StaticClass();
    BitConverter::StaticClass();
}

}  // namespace managed
