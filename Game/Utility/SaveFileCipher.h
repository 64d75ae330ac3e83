#pragma once
// SaveFileCipher: the cipher of the game's encrypted files: AES-256-CBC with PKCS#7 padding under a
// key and IV derived from a password (PBKDF2 with HMAC-SHA1, 1000 rounds, one fixed salt), and the
// SHA-1 digest that stands in front of the cipher text.
#include "Platform/Managed/Crypto/Aes.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"

namespace Game
{
class SaveFileCipher final : public managed::Object
{
    MANAGED_CLASS(SaveFileCipher, managed::Object)
public:
    static constexpr int32_t kDigestSize = 20;

    SaveFileCipher() = default;
    // ArgumentNullException for a null password; an empty one is valid.
    explicit SaveFileCipher(const managed::Ref<managed::String>& password);

    managed::Ref<managed::ByteArray> Encrypt(const managed::Ref<managed::ByteArray>& data);
    // The plain text of data[offset..]; CryptographicException for a length that is not a whole
    // number of blocks or a bad padding.
    managed::Ref<managed::ByteArray> Decrypt(const managed::Ref<managed::ByteArray>& data, int32_t offset);
    static managed::Ref<managed::ByteArray> ComputeDigest(const managed::Ref<managed::ByteArray>& data);
    static managed::Ref<managed::ByteArray> ComputeDigest(const managed::Ref<managed::ByteArray>& data, int32_t offset,
                                                          int32_t count);

    // Derived from the password when first needed (a store that never encrypts or decrypts,
    // or that finds no file to read, pays nothing for the derivation); set beforehand, they stay.
    managed::Ref<managed::ByteArray> key;
    managed::Ref<managed::ByteArray> iv;
    managed::Ref<managed::String> password;
    // One hasher for every cipher: main thread only.
    static managed::Ref<managed::SHA1> hasher;

private:
    void DeriveMissingKeyAndIv();
    managed::Ref<managed::Aes> CreateAes();
};
}  // namespace Game
