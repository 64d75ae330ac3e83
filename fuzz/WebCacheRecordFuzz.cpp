// Feeds arbitrary bytes to the offline web cache's record reader, as a file
// on the disk may hold anything. Nothing may crash; a record read back prints
// to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/channel/WebCacheRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    channel::WebCacheRecord record;
    if (channel::decodeWebCacheRecord(bytes, record) && channel::encodeWebCacheRecord(record) != bytes)
        std::abort();
    return 0;
}
