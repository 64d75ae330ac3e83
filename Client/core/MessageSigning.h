#pragma once
// The signing of the device login and the check of signed server answers.
// The device login proves that the client holds its secret without sending
// it: a fresh salt, and an HMAC-SHA1 of the client id keyed by the secret and
// the salt through an iterated SHA-1. Digests are raw bytes; salt and
// signature are upper-case hexadecimal. Any thread.

#include <cstdint>
#include <string>

namespace svc {
namespace crypto {

// SHA-1 applications that turn secret and salt into the signing key; the
// identity service expects the same number.
const int32_t ClientSignatureIterations = 1000;

struct ClientSignature
{
    std::string signature;  // 40 hexadecimal characters
    std::string salt;       // 40 hexadecimal characters, new for every signature
};

ClientSignature createClientSignature(const std::string& clientSecret, const std::string& clientId);
// The signature of the client id with a given salt (hexadecimal; characters
// outside the alphabet make lang::Exception).
std::string signClientId(const std::string& clientSecret, const std::string& clientId, const std::string& salt);

// 32 bytes.
std::string hmacSha256(const std::string& key, const std::string& message);
// 20 bytes: the digest of the bytes, then of that digest, `iterations` applications in all.
std::string iteratedSha1(const std::string& bytes, int32_t iterations);
// 20 bytes.
std::string hmacSha1(const std::string& key, const std::string& message);

}
}
