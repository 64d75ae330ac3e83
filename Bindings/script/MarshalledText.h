#pragma once
// The script runtime's marshalling allocator for texts crossing to native code: zero-terminated
// UTF-8 buffers that the side receiving them frees with MarshalFreeText.
#include <cstddef>
#include <string_view>

namespace Svc {

char* MarshalAllocText(std::string_view text);
void MarshalFreeText(char* text);

}  // namespace Svc
