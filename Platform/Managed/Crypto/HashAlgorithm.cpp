/*
 * Describes the hash classes to the managed class system and computes their digests with
 * libcrypto. Both ComputeHash overloads check their arguments, view the array's bytes without
 * copying them and hand the view to the virtual Digest. The plain hashes choose an algorithm and
 * share DigestWith, while HMAC looks its algorithm up through HashName and needs a key first. Raw
 * digests travel as std::string and become a managed array only on return.
 */
#include "Platform/Managed/Crypto/HashAlgorithm.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

MANAGED_REGISTER(managed::HashAlgorithm, ::managed::kCorlibImageName, "System.Security.Cryptography", "HashAlgorithm")
{
    using B = const ::managed::Ref<::managed::ByteArray>&;
    using R = ::managed::Ref<::managed::ByteArray>;
    builder.Abstract().Implements<managed::IDisposable>();
    MANAGED_FIELD(m_HashSizeBits).Private();
    // ComputeHash is overloaded, so each cast picks the member whose address is registered; both
    // keep the same managed name.
    builder.Method<static_cast<R (Self::*)(B)>(&Self::ComputeHash)>("ComputeHash");
    builder.Method<static_cast<R (Self::*)(B, int32_t, int32_t)>(&Self::ComputeHash)>("ComputeHash");
    MANAGED_METHOD(get_HashSize);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(Dispose);
}

MANAGED_REGISTER(managed::MD5, ::managed::kCorlibImageName, "System.Security.Cryptography", "MD5") { MANAGED_METHOD(Create); }
MANAGED_REGISTER(managed::SHA1, ::managed::kCorlibImageName, "System.Security.Cryptography", "SHA1") { MANAGED_METHOD(Create); }
MANAGED_REGISTER(managed::SHA256, ::managed::kCorlibImageName, "System.Security.Cryptography", "SHA256") { MANAGED_METHOD(Create); }

MANAGED_REGISTER(managed::HMAC, ::managed::kCorlibImageName, "System.Security.Cryptography", "HMAC")
{
    builder.Abstract();
    MANAGED_FIELD(m_Key).Private();
    MANAGED_METHOD(get_Key);
    MANAGED_METHOD(set_Key);
}

MANAGED_REGISTER(managed::HMACSHA1, ::managed::kCorlibImageName, "System.Security.Cryptography", "HMACSHA1") {}
MANAGED_REGISTER(managed::HMACSHA256, ::managed::kCorlibImageName, "System.Security.Cryptography", "HMACSHA256") {}

namespace managed {

namespace {
std::string DigestWith(const EVP_MD* md, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and stores the number of bytes written in length, for
    // example 16 for MD5, which is less than the buffer holds.
    if (md == nullptr || EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1)
        Throw<CryptographicException>("The hash could not be computed.");
    // The length is passed explicitly because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), length);
}
}  // namespace

Ref<ByteArray> HashAlgorithm::ComputeHash(const Ref<ByteArray>& buffer) {
    if (buffer.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    return NewByteArray(Digest(BytesOf(buffer)));
}

Ref<ByteArray> HashAlgorithm::ComputeHash(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) {
    if (buffer.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    // Subtracting count keeps the test free of the overflow that offset + count could cause. With
    // 3 bytes, offset 2 and count 2 give 2 > 1 and throw, while offset 3 and count 0 give 3 > 3
    // and pass as an empty range.
    if (offset < 0 || count < 0 || offset > buffer->GetLength() - count)
        Throw<ArgumentException>("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.");
    return NewByteArray(Digest(BytesOf(buffer).substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count))));
}

std::string MD5::Digest(std::string_view data) { return DigestWith(EVP_md5(), data); }
std::string SHA1::Digest(std::string_view data) { return DigestWith(EVP_sha1(), data); }
std::string SHA256::Digest(std::string_view data) { return DigestWith(EVP_sha256(), data); }

void HMAC::set_Key(const Ref<ByteArray>& key) {
    if (key.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    m_Key = key;
}

std::string HMAC::Digest(std::string_view data) {
    // An object built without a key still has a null m_Key, and this is where that shows; an empty
    // array is not null and passes.
    if (m_Key.IsNull()) Throw<CryptographicException>("The HMAC key has not been set.");
    const EVP_MD* md = EVP_get_digestbyname(HashName());
    std::string_view key = BytesOf(m_Key);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The leading :: is required: inside this class plain HMAC names the class, not libcrypto's
    // function. A null result means failure.
    if (md == nullptr || ::HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
                                data.size(), digest, &length) == nullptr)
        Throw<CryptographicException>("The hash could not be computed.");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace managed
