#include "Quillon/source/util/RegistryFile.h"

#include <openssl/crypto.h>

#include "Quillon/source/util/AES.h"

namespace util {

namespace {

// Decrypted text holds tokens and identifiers: wipe it once used.
class WipedText
{
public:
    ~WipedText()
    {
        if (!bytes.empty())
            OPENSSL_cleanse(bytes.data(), bytes.size());
        if (!text.empty())
            OPENSSL_cleanse(text.data(), text.size());
    }
    std::vector<unsigned char> bytes;
    std::string text;
};

}

const char* const RegistryFile::FileName = "quillon.registry";
const char* const RegistryFile::KeptAsideSuffix = ".bad";

RegistryFile::Decoded RegistryFile::decode(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key,
                                           JSON& value, std::string& problem)
{
    AES aes(key, AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_ISO10126);
    WipedText plain;
    if (!aes.decrypt(bytes, plain.bytes))
        return Decoded::Undecryptable;
    plain.text.assign(plain.bytes.begin(), plain.bytes.end());
    try
    {
        JSON parsed;
        parsed.parse(plain.text);
        value = std::move(parsed);
        return Decoded::Value;
    }
    catch (const JSON::ParseError& e)
    {
        problem = e.getReason().empty() ? std::string("Parsing JSON failed!\nReason: Object contains value without key")
                                        : "Parsing JSON failed!\nReason: " + e.getReason() + "\nLine: " +
                                              std::to_string(e.getLine());
        return Decoded::NotJSON;
    }
}

std::vector<unsigned char> RegistryFile::encode(const JSON& value, const std::vector<unsigned char>& key)
{
    WipedText plain;
    // A Null registry (from an empty file) is written as an empty file: "null"
    // is no registry text and would be taken for a damaged file.
    if (!value.isNull())
        plain.text = value.toString(false);
    plain.bytes.assign(plain.text.begin(), plain.text.end());
    AES aes(key, AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_ISO10126);
    std::vector<unsigned char> cipher;
    aes.encrypt(plain.bytes, cipher);
    return cipher;
}

}
