#pragma once
// The analytics event file "svc_analog.pb" in the application-data folder:
// the gzip stream of one StoredLogs, encrypted with AES-256-CBC under the
// installation's own key (EventLogKey). An empty file holds no logs.
//
// Reading also takes what earlier versions wrote: a file encrypted under the
// registry's key, and a plain gzip or zlib stream. The next write replaces
// such a file with one under the installation's key. Contents past
// MaxContentBytes, compressed or inflated, are refused.

#include <cstddef>
#include <string>
#include <vector>

namespace svc {
namespace analytics {

class StoredLogs;

class StoredLogFile
{
public:
    static const char* const FileName;
    static const char* const DamagedSuffix;  // what a damaged file is set aside as
    static const size_t MaxContentBytes = 64u << 20;

    enum class Decoded
    {
        Logs,        // read; `problem` may say that required fields were missing
        Damaged,     // nothing could be read
    };

    using Key = std::vector<unsigned char>;

    // Reads file bytes into `logs` (cleared first), trying a plain stream, then
    // each key in turn. What a stream without its required fields held stays.
    static Decoded decode(const std::string& bytes, const std::vector<Key>& keys, StoredLogs& logs,
                          std::string& problem);
    // Parses an inflated content into `logs`; false when it is no StoredLogs.
    static bool parse(const std::string& content, StoredLogs& logs, std::string& problem);
    // The file bytes of the logs under the key.
    static std::string encode(const StoredLogs& logs, const Key& key);
    static std::string encrypt(const std::string& compressed, const Key& key);

    // The keys reading tries: the installation's, then the registry's.
    static std::vector<Key> readingKeys();
    static Key writingKey();
};

}
}
