#include "Bindings/script/MarshalledText.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Svc {

char* MarshalAllocText(std::string_view text) {
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr) throw std::bad_alloc();
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

void MarshalFreeText(char* text) { std::free(text); }

}  // namespace Svc
