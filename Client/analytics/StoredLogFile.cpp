/*
 * Writing serializes, compresses and encrypts; reading undoes these steps, first taking the bytes
 * as an unencrypted stream and then decrypting them under each key. A key counts as right only
 * when its output looks compressed, inflates whole and parses. The callers do the file access:
 * only bytes and keys pass through here.
 */
#include "Client/analytics/StoredLogFile.h"

#include <google/protobuf/io/coded_stream.h>

#include "Client/analytics/EventLogKey.h"
#include "Client/analytics/EventLogMessages.pb.h"
#include "Client/analytics/Gzip.h"
#include "Quillon/source/util/AES.h"
#include "Quillon/source/util/RegistryKey.h"

namespace svc {
namespace analytics {

namespace {

bool decrypted(const std::string& bytes, const StoredLogFile::Key& key, std::string& plain)
{
    // Ciphertext is a whole number of 16-byte AES blocks, at least one because padding is always
    // added.
    if (bytes.empty() || bytes.size() % 16 != 0)
        return false;
    util::AES aes(key, util::AES::KEY_LENGTH_BITS_256, util::AES::PAD_MODE_ISO10126);
    std::vector<unsigned char> output;
    if (!aes.decrypt(std::vector<unsigned char>(bytes.begin(), bytes.end()), output))
        return false;
    plain.assign(output.begin(), output.end());
    return true;
}

// The inflated content when the bytes are a whole compressed stream of a
// readable StoredLogs.
bool readStream(const std::string& bytes, StoredLogs& logs, std::string& problem)
{
    // Leaves `problem` untouched, so output of a wrong key that looks like no stream lets decode()
    // report that no key fitted.
    if (!looksCompressed(bytes))
        return false;
    std::string content;
    try
    {
        content = inflateStream(bytes, StoredLogFile::MaxContentBytes);
    }
    catch (const std::exception& e)
    {
        problem = e.what();
        return false;
    }
    return StoredLogFile::parse(content, logs, problem);
}

}

const char* const StoredLogFile::FileName = "svc_analog.pb";
const char* const StoredLogFile::DamagedSuffix = ".damaged";

StoredLogFile::Decoded StoredLogFile::decode(const std::string& bytes, const std::vector<Key>& keys,
                                             StoredLogs& logs, std::string& problem)
{
    logs.Clear();
    problem.clear();
    if (bytes.empty())
        return Decoded::Logs;
    if (bytes.size() > MaxContentBytes)
    {
        problem = "The file is larger than " + std::to_string(MaxContentBytes) + " bytes";
        return Decoded::Damaged;
    }
    // Encrypted bytes may pass the header check by chance; inflating then fails and the keys are
    // still tried.
    if (readStream(bytes, logs, problem))
        return Decoded::Logs;
    for (const Key& key : keys)
    {
        std::string plain;
        logs.Clear();
        if (decrypted(bytes, key, plain) && readStream(plain, logs, problem))
            return Decoded::Logs;
    }
    logs.Clear();
    if (problem.empty())
        problem = "The file decrypts under no key";
    return Decoded::Damaged;
}

bool StoredLogFile::parse(const std::string& content, StoredLogs& logs, std::string& problem)
{
    // The size fits an int because readStream() inflates to at most MaxContentBytes; another
    // caller must keep to that too.
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(content.data()),
                                                 static_cast<int>(content.size()));
    input.SetTotalBytesLimit(static_cast<int>(MaxContentBytes));
    logs.Clear();
    // The partial parse accepts missing required fields, so such logs are kept and only reported
    // in `problem`. Data that stops being a message before its end is refused, and what was parsed
    // of it is cleared.
    if (!logs.MergePartialFromCodedStream(&input) || !input.ConsumedEntireMessage())
    {
        problem = "The content is no set of stored event logs";
        logs.Clear();
        return false;
    }
    if (!logs.IsInitialized())
        problem = "The stored event logs lack required fields: " + logs.InitializationErrorString();
    return true;
}

std::string StoredLogFile::encode(const StoredLogs& logs, const Key& key)
{
    // The partial form also writes logs that lack required fields, which parse() accepts again.
    return encrypt(gzipCompress(logs.SerializePartialAsString()), key);
}

std::string StoredLogFile::encrypt(const std::string& compressed, const Key& key)
{
    // The padding's filler is random, so encrypting the same logs twice gives different bytes.
    // decrypted() must use the same key length and padding mode.
    util::AES aes(key, util::AES::KEY_LENGTH_BITS_256, util::AES::PAD_MODE_ISO10126);
    std::vector<unsigned char> output;
    aes.encrypt(std::vector<unsigned char>(compressed.begin(), compressed.end()), output);
    return std::string(output.begin(), output.end());
}

std::vector<StoredLogFile::Key> StoredLogFile::readingKeys()
{
    std::vector<Key> keys;
    // The key of newly written files comes first, so the registry's is tried only for files it
    // does not open.
    keys.push_back(writingKey());
    keys.push_back(util::RegistryKey::obtain().bytes());
    return keys;
}

StoredLogFile::Key StoredLogFile::writingKey()
{
    // Returned as a copy, since the temporary holder wipes its own bytes when this statement ends.
    return EventLogKey::obtain().bytes();
}

}
}
