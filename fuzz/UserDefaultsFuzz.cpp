// The user defaults' file form from arbitrary bytes: a text is either refused
// or read into values that write out and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/UIKit/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    uikit::PropertyMap values;
    std::string error;
    std::vector<std::string> warnings;
    if (!uikit::ParsePropertyText(text, values, error, &warnings))
        return 0;
    uikit::PropertyMap again;
    if (!uikit::ParsePropertyText(uikit::FormatPropertyText(values), again, error, nullptr) || again != values)
        std::abort();
    return 0;
}
