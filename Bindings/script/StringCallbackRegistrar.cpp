#include "Bindings/script/StringCallbackRegistrar.h"

#include <cstring>
#include <exception>

#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/script/MarshalledText.h"

namespace Svc {

void StringCallbackRegistrar::Register() { svcbind_RegisterStringCallback(CreateScriptString); }

char* StringCallbackRegistrar::CreateScriptString(const char* text) {
    // No thread attach: the copy touches no script-level object, and the callback runs for every
    // text result of every wrapper.
    if (text == nullptr) return nullptr;
    try {
        // The lenient conversion to a script string and back gives these same bytes; a malformed
        // sequence is replaced when the stub makes its string.
        return MarshalAllocText(std::string_view(text, std::strlen(text)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace Svc
