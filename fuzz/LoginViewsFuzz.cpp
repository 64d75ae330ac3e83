// The login views' readers of bundle files and typed dates from arbitrary
// bytes. The first byte picks the reader: 0 a layout file, 1 a text table,
// anything else day, month and year texts (separated by line feeds) for the
// date checks. Nothing may crash; a date reported valid must exist.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/identity/views/BirthDate.h"
#include "Client/identity/views/LayoutFile.h"
#include "Client/identity/views/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 0)
    {
        std::unique_ptr<svc::Layout> layout = svc::Layout::parse(text);
        if (layout->root().GetSubviews().size() > layout->controlCount())
            std::abort();
        return 0;
    }
    if (data[0] == 1)
    {
        std::vector<std::string> warnings;
        const svc::TextTable table = svc::TextTable::parse(text, warnings);
        if (table.size() > text.size())
            std::abort();
        return 0;
    }
    std::vector<std::string> parts(3);
    size_t part = 0;
    for (char c : text)
    {
        if (c == '\n' && part < 2)
            ++part;
        else
            parts[part] += c;
    }
    const int32_t day = svc::dateFieldNumber(parts[0]);
    const int32_t month = svc::dateFieldNumber(parts[1]);
    const int32_t year = svc::dateFieldNumber(parts[2]);
    if (svc::validateBirthday(day, month, year) && (day < 1 || day > 31 || month < 1 || month > 12 || year < 1))
        std::abort();
    svc::ageFromBirthday(day, month, year);
    return 0;
}
