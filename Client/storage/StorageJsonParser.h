#pragma once
// Reads the storage service's answers. Every answer of the wrong form throws
// svc::Exception with code -2: the JSON error's text, or "StorageJsonParser:
// Invalid JSON response." where one element was required and another number
// came. No state; any thread.

#include <map>
#include <string>
#include <utility>

namespace svc {

class StorageJsonParser
{
public:
    // One account's stored value, still encoded, and its encoding ("" when none was given).
    struct StorageValueUploadMode
    {
        std::string value;
        std::string encoding;
    };

    // [{"hash"}] of a write.
    static std::string parseHash(const std::string& body);
    // [{"encoding"}] of a read; "" when missing or not a string.
    static std::string parseEncoding(const std::string& body);
    // [{"hash", "value"}] of a read.
    static std::pair<std::string, std::string> parseHashAndValue(const std::string& body);
    // {"result": [{"accountId", "states": [{"value", "encoding"}]}]}; the first element of an account wins.
    static std::map<std::string, StorageValueUploadMode> parseAccountValues(const std::string& body);
};

}
