/*
 * Brings the text part of the class library into being in one step, by calling the register
 * function of each area and then collecting the classes.
 */
#include "Platform/Managed/Text/TextLibrary.h"

#include "Platform/Managed/Image.h"
#include "Platform/Managed/Text/BitConverter.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/Convert.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Text/SingleByteEncoding.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringBuilder.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace managed {

const std::vector<Class*>& RegisterTextLibrary() {
    // Initialization of a function-local static runs once, and concurrent first callers wait for
    // it, so repeated calls are cheap and register nothing twice.
    static const std::vector<Class*> s_Classes = [] {
        RegisterCorlibClasses();
        RegisterStringFunctions();
        RegisterCharFunctions();
        RegisterNumberFunctions();
        RegisterFormatFunctions();
        RegisterEnumFunctions();
        return std::vector<Class*>{
            ClassOf<StringSplitOptions>(), ClassOf<StringComparison>(), StringBuilder::StaticClass(),
            Encoding::StaticClass(),       UTF8Encoding::StaticClass(), UnicodeEncoding::StaticClass(),
            ASCIIEncoding::StaticClass(),  Latin1Encoding::StaticClass(),
            Convert::StaticClass(),        BitConverter::StaticClass(),
        };
    }();
    // The vector is static, so the reference stays valid after the call.
    return s_Classes;
}

}  // namespace managed
