// The registry's load path and the base-N decoders on arbitrary bytes. The
// first byte picks the road: raw file bytes through decryption and parsing;
// the rest as plaintext, encrypted and then loaded, so parsing is reached with
// text the fuzzer chose; or the rest as hexadecimal or base-64 text, whose
// decoded bytes must encode and decode back to themselves.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/AES.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/RegistryFile.h"

namespace
{

const std::vector<unsigned char>& fuzzKey()
{
    static const std::vector<unsigned char> key(32, 0x5C);
    return key;
}

void loadRegistry(const std::vector<unsigned char>& bytes)
{
    util::JSON value;
    std::string problem;
    const util::RegistryFile::Decoded decoded = util::RegistryFile::decode(bytes, fuzzKey(), value, problem);
    if (decoded == util::RegistryFile::Decoded::Value)
    {
        // What loads must write and load again.
        util::JSON again;
        if (util::RegistryFile::decode(util::RegistryFile::encode(value, fuzzKey()), fuzzKey(), again, problem) !=
            util::RegistryFile::Decoded::Value)
            std::abort();
    }
}

void checkBaseN(std::string (*decode)(const std::string&), std::string (*encode)(const std::string&),
                const std::string& text)
{
    std::string bytes;
    try
    {
        bytes = decode(text);
    }
    catch (const lang::Exception&)
    {
        return;
    }
    if (decode(encode(bytes)) != bytes)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<unsigned char> rest(data + 1, data + size);
    const std::string text(rest.begin(), rest.end());
    switch (data[0] % 4)
    {
    case 0:
        loadRegistry(rest);
        break;
    case 1:
    {
        util::AES aes(fuzzKey(), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_ISO10126);
        std::vector<unsigned char> cipher;
        aes.encrypt(rest, cipher);
        loadRegistry(cipher);
        break;
    }
    case 2:
        checkBaseN(&util::decodeHex, &util::encodeHex, text);
        break;
    default:
        checkBaseN(&util::decodeBase64Url, &util::encodeBase64Url, text);
        break;
    }
    return 0;
}
