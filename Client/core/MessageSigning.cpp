/*
 * Builds the client signature from a random salt, an iterated SHA-1 key and an HMAC-SHA1, and
 * computes HMAC-SHA256 directly from the SHA-256 primitives. createClientSignature makes the salt
 * and passes it to signClientId, which derives the key through iteratedSha1 and signs through
 * hmacSha1. The functions share no state: contexts and digests are locals of each call.
 */
#include "Client/core/MessageSigning.h"

#include <cstring>

#include "Client/core/CHMAC_SHA1.h"
#include "Quillon/source/pf/UUID.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/Digest.h"

namespace svc {
namespace crypto {

namespace {

const int Sha256Block = 64;

const uint8_t* bytesOf(const std::string& text)
{
    // The pointer refers to the string's own storage, so it must not outlive or span a change of
    // the string.
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string textOf(const uint8_t* bytes, size_t length)
{
    // The explicit length keeps zero bytes, which a raw digest may contain.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

}

ClientSignature createClientSignature(const std::string& clientSecret, const std::string& clientId)
{
    ClientSignature result;
    result.salt = util::sha1Encoded(pf::UUID().generateUUID());
    result.signature = signClientId(clientSecret, clientId, result.salt);
    return result;
}

std::string signClientId(const std::string& clientSecret, const std::string& clientId, const std::string& salt)
{
    // The salt goes in as decoded bytes, not as hexadecimal text: 40 characters add 20 bytes after
    // the secret. Hashing the text instead would give another key.
    const std::string key = iteratedSha1(clientSecret + util::decodeHex(salt), ClientSignatureIterations);
    return util::encodeHex(hmacSha1(key, clientId));
}

std::string hmacSha256(const std::string& key, const std::string& message)
{
    // Starts as zeros because HMAC pads a short key with zeros to the block size: a 20-byte key
    // leaves 44 of them. A 100-byte key is first hashed to 32 bytes and leaves 32; a key of
    // exactly 64 bytes is copied whole.
    uint8_t keyBlock[Sha256Block] = {};
    util::Sha256Context context;
    if (key.size() > Sha256Block)
    {
        util::sha256Update(context, bytesOf(key), key.size());
        util::sha256Final(context, keyBlock);
    }
    else
    {
        std::memcpy(keyBlock, key.data(), key.size());
    }
    uint8_t pad[Sha256Block];
    for (int i = 0; i < Sha256Block; ++i)
        pad[i] = keyBlock[i] ^ 0x36;
    uint8_t inner[32];
    // The same context serves the key hash, the inner hash and the outer hash, so this relies on
    // sha256Final leaving it ready for a new message.
    util::sha256Update(context, pad, Sha256Block);
    util::sha256Update(context, bytesOf(message), message.size());
    util::sha256Final(context, inner);
    for (int i = 0; i < Sha256Block; ++i)
        pad[i] = keyBlock[i] ^ 0x5C;
    uint8_t digest[32];
    util::sha256Update(context, pad, Sha256Block);
    util::sha256Update(context, inner, sizeof(inner));
    util::sha256Final(context, digest);
    return textOf(digest, sizeof(digest));
}

std::string iteratedSha1(const std::string& bytes, int32_t iterations)
{
    CSHA1 engine;
    uint8_t digest[CSHA1::DigestSize];
    engine.update(bytesOf(bytes), bytes.size());
    engine.final();
    engine.getHash(digest);
    // Starts at 1 because the first application is done above: 1000 iterations mean 999 rounds
    // here. A count of zero or less still gives one application.
    for (int32_t i = 1; i < iterations; ++i)
    {
        engine.update(digest, sizeof(digest));
        engine.final();
        engine.getHash(digest);
    }
    return textOf(digest, sizeof(digest));
}

std::string hmacSha1(const std::string& key, const std::string& message)
{
    CHMAC_SHA1 hmac;
    uint8_t digest[CSHA1::DigestSize];
    // sign takes the message before the key, the reverse of this function's own parameters.
    hmac.sign(bytesOf(message), message.size(), bytesOf(key), key.size(), digest);
    return textOf(digest, sizeof(digest));
}

}
}
