/*
 * Encrypts and decrypts byte arrays with AES and computes SHA-1 digests of them. Encrypt and
 * Decrypt both go through CreateAes, which first derives whichever of key and IV is missing and
 * then builds a new cipher object. The slow derivation therefore runs once per instance, and no
 * chaining state passes from one call to the next. The digests use neither password nor key.
 */
#include "Game/Utility/SaveFileCipher.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"

namespace
{
using DigestWhole = managed::Ref<managed::ByteArray> (*)(const managed::Ref<managed::ByteArray>&);
using DigestRange = managed::Ref<managed::ByteArray> (*)(const managed::Ref<managed::ByteArray>&, int32_t, int32_t);

// Changing it makes every encrypted file written before unreadable.
constexpr unsigned char kSalt[13] = {0x5a, 0x31, 0xc4, 0x07, 0x9e, 0x62, 0xb8, 0x13, 0xf0, 0x4d, 0x2a, 0x96, 0x75};
// Like the salt, these have to stay as they are: another count or other sizes derive other bytes,
// and files written earlier no longer decrypt.
constexpr int32_t kIterations = 1000;
constexpr int32_t kKeySize = 32;
constexpr int32_t kIvSize = 16;

managed::Ref<managed::SHA1> Hasher()
{
    if (Game::SaveFileCipher::hasher.IsNull())
        Game::SaveFileCipher::hasher = managed::SHA1::Create();
    return Game::SaveFileCipher::hasher;
}
}  // namespace

MANAGED_REGISTER(Game::SaveFileCipher, Game::kGameImage, "", "SaveFileCipher")
{
    builder.Sealed();
    MANAGED_FIELD(key).Private();
    MANAGED_FIELD(iv).Private();
    MANAGED_FIELD(password).Private();
    MANAGED_STATIC_FIELD(hasher).Private();
    MANAGED_METHOD(Encrypt);
    MANAGED_METHOD(Decrypt);
    MANAGED_METHOD_OVERLOAD(ComputeDigest, DigestWhole);
    MANAGED_METHOD_OVERLOAD(ComputeDigest, DigestRange);
}

namespace Game
{
managed::Ref<managed::SHA1> SaveFileCipher::hasher;

SaveFileCipher::SaveFileCipher(const managed::Ref<managed::String>& password) : password(password)
{
    if (password.IsNull())
        managed::Throw<managed::ArgumentNullException>("Value cannot be null.\nParameter name: password");
}

void SaveFileCipher::DeriveMissingKeyAndIv()
{
    if (!key.IsNull() && !iv.IsNull())
        return;
    // One stream: its first bytes are the key and the next the IV, derived in one pass.
    managed::Ref<managed::Rfc2898DeriveBytes> derive = managed::New<managed::Rfc2898DeriveBytes>(
        password, managed::NewByteArray(std::string_view(reinterpret_cast<const char*>(kSalt), sizeof(kSalt))),
        kIterations);
    const managed::Ref<managed::ByteArray> derived = derive->GetBytes(kKeySize + kIvSize);
    const std::string_view bytes = managed::BytesOf(derived);
    // Of the 48 derived bytes, 0 to 31 are the key and 32 to 47 the IV. The IV is taken from that
    // place even when the key was set beforehand.
    if (key.IsNull())
        key = managed::NewByteArray(bytes.substr(0, kKeySize));
    if (iv.IsNull())
        iv = managed::NewByteArray(bytes.substr(kKeySize, kIvSize));
}

managed::Ref<managed::Aes> SaveFileCipher::CreateAes()
{
    DeriveMissingKeyAndIv();
    managed::Ref<managed::Aes> aes = managed::Aes::Create();
    aes->set_Mode(managed::CipherMode::CBC);
    aes->set_Padding(managed::PaddingMode::PKCS7);
    aes->set_Key(key);
    aes->set_IV(iv);
    return aes;
}

managed::Ref<managed::ByteArray> SaveFileCipher::Encrypt(const managed::Ref<managed::ByteArray>& data)
{
    // The padding adds 1 to 16 bytes, so 16 bytes of data become 32 and empty data becomes 16.
    return CreateAes()->CreateEncryptor()->TransformFinalBlock(data, 0, data->GetLength());
}

managed::Ref<managed::ByteArray> SaveFileCipher::Decrypt(const managed::Ref<managed::ByteArray>& data, int32_t offset)
{
    // The offset skips what stands before the cipher text, such as the digest, and must not exceed
    // the length of the data.
    return CreateAes()->CreateDecryptor()->TransformFinalBlock(data, offset, data->GetLength() - offset);
}

managed::Ref<managed::ByteArray> SaveFileCipher::ComputeDigest(const managed::Ref<managed::ByteArray>& data)
{
    return Hasher()->ComputeHash(data);
}

managed::Ref<managed::ByteArray> SaveFileCipher::ComputeDigest(const managed::Ref<managed::ByteArray>& data,
                                                               int32_t offset, int32_t count)
{
    return Hasher()->ComputeHash(data, offset, count);
}
}  // namespace Game
