#pragma once
// One stored answer of the offline web cache, and its file format: magic
// "QWCR", version, status, URL, headers, body, then the CRC-32 of everything
// before it; numbers little-endian. Files come from the disk, so the reader
// checks every length and the checksum and refuses anything else.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace channel {

struct WebCacheRecord
{
    int32_t status = 0;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;
};

std::string encodeWebCacheRecord(const WebCacheRecord& record);
// False, with the record untouched, for bytes that are not one whole record.
bool decodeWebCacheRecord(const std::string& bytes, WebCacheRecord& record);

}
