/*
 * Encrypts and decrypts whole buffers with AES through libcrypto's EVP functions, and registers
 * the managed classes and enums that expose this. An Aes object holds the settings: it starts with
 * a random key and IV, and its setters check a value before storing it. Creating an encryptor or
 * decryptor copies those settings into an AesTransform. Its TransformFinalBlock validates the
 * range and length, picks the EVP cipher from key length and mode, and sets up new cipher contexts
 * on every call, so no chaining state passes from one call to the next.
 */
#include "Platform/Managed/Crypto/Aes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Enum.h"

MANAGED_REGISTER(managed::ICryptoTransform, ::managed::kCorlibImageName, "System.Security.Cryptography", "ICryptoTransform")
{
    builder.Implements<managed::IDisposable>();
    MANAGED_METHOD(TransformFinalBlock);
    MANAGED_METHOD(get_InputBlockSize);
    MANAGED_METHOD(get_OutputBlockSize);
}

MANAGED_REGISTER(managed::Aes, ::managed::kCorlibImageName, "System.Security.Cryptography", "Aes")
{
    builder.Implements<managed::IDisposable>();
    MANAGED_FIELD(m_Key).Private();
    MANAGED_FIELD(m_IV).Private();
    MANAGED_FIELD(m_Mode).Private();
    MANAGED_FIELD(m_Padding).Private();
    MANAGED_METHOD(Create);
    MANAGED_METHOD(get_Key);
    MANAGED_METHOD(set_Key);
    MANAGED_METHOD(get_IV);
    MANAGED_METHOD(set_IV);
    MANAGED_METHOD(get_KeySize);
    MANAGED_METHOD(get_Mode);
    MANAGED_METHOD(set_Mode);
    MANAGED_METHOD(get_Padding);
    MANAGED_METHOD(set_Padding);
    MANAGED_METHOD(GenerateKey);
    MANAGED_METHOD(GenerateIV);
    MANAGED_METHOD(CreateEncryptor);
    MANAGED_METHOD(CreateDecryptor);
    MANAGED_METHOD(Dispose);
}

MANAGED_REGISTER(managed::AesTransform, ::managed::kCorlibImageName, "", "<AesTransform>")
{
    builder.Sealed().Implements<managed::ICryptoTransform>();
    MANAGED_FIELD(m_Key).Private();
    MANAGED_FIELD(m_IV).Private();
    MANAGED_FIELD(m_Mode).Private();
    MANAGED_FIELD(m_Padding).Private();
    MANAGED_FIELD(m_Encrypt).Private();
    MANAGED_METHOD(TransformFinalBlock);
    MANAGED_METHOD(get_InputBlockSize);
    MANAGED_METHOD(get_OutputBlockSize);
    MANAGED_METHOD(Dispose);
}

namespace managed {

MANAGED_ENUM(CipherMode, kCorlibImageName, "System.Security.Cryptography", "CipherMode")
MANAGED_ENUM(PaddingMode, kCorlibImageName, "System.Security.Cryptography", "PaddingMode")
MANAGED_ENUM_NAMES(CipherMode, {"CBC", CipherMode::CBC}, {"ECB", CipherMode::ECB})
MANAGED_ENUM_NAMES(PaddingMode, {"None", PaddingMode::None}, {"PKCS7", PaddingMode::PKCS7})

namespace {
// In bytes. AES has the same block size for all three key lengths, and a CBC IV is one block long.
constexpr int kBlockSize = 16;

Ref<ByteArray> RandomBytes(int32_t count) {
    Ref<ByteArray> bytes = ByteArray::New(count);
    // RAND_bytes reports success only with 1, so any other result throws and an array that was not
    // properly filled never becomes a key or IV.
    if (RAND_bytes(bytes->Data(), count) != 1) Throw<CryptographicException>("The random number generator failed.");
    return bytes;
}

// Gives the stored key or IV an array of its own, so that later writes to the source array do not
// change it.
Ref<ByteArray> Copy(const Ref<ByteArray>& bytes) { return NewByteArray(BytesOf(bytes)); }

// Maps a key length in bytes to the EVP cipher, or gives null for a length AES does not have;
// callers use that null as their key check. Any mode other than CBC selects ECB.
const EVP_CIPHER* CipherFor(int32_t keyBytes, CipherMode mode) {
    bool cbc = mode == CipherMode::CBC;
    switch (keyBytes) {
    case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: return nullptr;
    }
}

// Lets CipherContext free the context on every way out, including when a Throw leaves the function
// halfway.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

CipherContext StartCipher(const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv, bool encrypt, bool padded) {
    CipherContext context(EVP_CIPHER_CTX_new());
    // The order matters: a failed allocation stops the chain before the context is used, and
    // padding is set only once the context has its cipher.
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padded ? 1 : 0) != 1)
        Throw<CryptographicException>("The cipher could not be set up.");
    return context;
}

// The bytes written into output, which has room for all of them.
int32_t RunCipher(EVP_CIPHER_CTX* context, unsigned char* output, const unsigned char* input, int32_t count, bool encrypt) {
    // The update call may hold data back, and the final call delivers the rest behind it.
    // Encrypting 20 padded bytes writes 16 and then 16, 32 in all; decrypting a single padded
    // block writes nothing until the final call has checked the padding.
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context, output, &written, input, count) != 1)
        Throw<CryptographicException>("The data could not be transformed.");
    if (EVP_CipherFinal_ex(context, output + written, &last) != 1)
        Throw<CryptographicException>(encrypt ? "The data could not be transformed." : "Padding is invalid and cannot be removed.");
    return written + last;
}
}  // namespace

void Aes::Construct() {
    GenerateKey();
    GenerateIV();
}

void Aes::set_Key(const Ref<ByteArray>& key) {
    if (key.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    if (CipherFor(key->GetLength(), CipherMode::CBC) == nullptr)
        Throw<CryptographicException>("Specified key is not a valid size for this algorithm.");
    m_Key = Copy(key);
}

void Aes::set_IV(const Ref<ByteArray>& iv) {
    if (iv.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    if (iv->GetLength() != kBlockSize) Throw<CryptographicException>("Specified initialization vector (IV) does not match the block size for this algorithm.");
    m_IV = Copy(iv);
}

void Aes::set_Mode(CipherMode mode) {
    // An enum class can hold any int32_t. Without this check CipherFor would quietly treat an
    // unknown mode as ECB.
    if (mode != CipherMode::CBC && mode != CipherMode::ECB) Throw<CryptographicException>("Specified cipher mode is not valid for this algorithm.");
    m_Mode = mode;
}

void Aes::set_Padding(PaddingMode padding) {
    if (padding != PaddingMode::None && padding != PaddingMode::PKCS7) Throw<CryptographicException>("Specified padding mode is not valid for this algorithm.");
    m_Padding = padding;
}

void Aes::GenerateKey() { m_Key = RandomBytes(32); }
void Aes::GenerateIV() { m_IV = RandomBytes(kBlockSize); }

Ref<ICryptoTransform> Aes::CreateEncryptor() { return CreateTransform(true); }
Ref<ICryptoTransform> Aes::CreateDecryptor() { return CreateTransform(false); }

Ref<AesTransform> Aes::CreateTransform(bool encrypt) {
    Ref<AesTransform> transform = New<AesTransform>();
    transform->m_Key = Copy(m_Key);
    transform->m_IV = Copy(m_IV);
    transform->m_Mode = m_Mode;
    transform->m_Padding = m_Padding;
    transform->m_Encrypt = encrypt;
    return transform;
}

Ref<ByteArray> AesTransform::TransformFinalBlock(const Ref<ByteArray>& data, int32_t offset, int32_t count) {
    if (data.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: inputBuffer");
    // Subtracting avoids the overflow that offset + count could cause. With length 10, offset 4
    // and count 7, 4 > 3 throws; offset 10 with count 0 is a valid empty range.
    if (offset < 0 || count < 0 || offset > data->GetLength() - count) Throw<ArgumentException>("Value was invalid.\nParameter name: inputCount");
    bool padded = m_Padding == PaddingMode::PKCS7;
    // PKCS#7 adds 1 to 16 bytes, so padded cipher text has at least one block. Without padding,
    // empty input is accepted.
    if (!m_Encrypt && (count % kBlockSize != 0 || (padded && count == 0)))
        Throw<CryptographicException>("Length of the data to decrypt is invalid.");
    if (m_Encrypt && !padded && count % kBlockSize != 0) Throw<CryptographicException>("The input data is not a complete block.");
    // A missing key counts as length 0, for which CipherFor gives null, so one test covers both a
    // missing key and a wrong length. The IV is required in ECB mode too, although that mode does
    // not use it.
    const EVP_CIPHER* cipher = CipherFor(m_Key.IsNull() ? 0 : m_Key->GetLength(), m_Mode);
    if (cipher == nullptr || m_IV.IsNull()) Throw<CryptographicException>("The key or initialization vector is missing.");

    const unsigned char* input = data->Data() + offset;
    // Padding always adds something: 20 bytes become 32, 16 also become 32, and 0 become 16.
    // Without padding the length stays the same.
    if (m_Encrypt || !padded) {
        // The result's length is known beforehand: the cipher writes straight into it.
        const int32_t length = m_Encrypt && padded ? (count / kBlockSize + 1) * kBlockSize : count;
        Ref<ByteArray> out = ByteArray::NewUnfilled(length);
        CipherContext context = StartCipher(cipher, m_Key->Data(), m_IV->Data(), m_Encrypt, padded);
        // The array was created unfilled, so a count other than length must throw, or the caller
        // could receive bytes that were never written.
        if (RunCipher(context.get(), out->Data(), input, count, m_Encrypt) != length)
            Throw<CryptographicException>("The data could not be transformed.");
        return out;
    }
    // A padded decryption learns its length from the last block, so that block is deciphered
    // first on its own (chained to the block before it); the rest then goes straight into the result.
    const int32_t head = count - kBlockSize;
    // CBC combines each deciphered block with the cipher block before it. For count 48, head is 32
    // and the chain is the block at input + 16; for count 16 there is no earlier block, so the IV
    // serves.
    const unsigned char* chain = m_Mode == CipherMode::CBC && head > 0 ? input + head - kBlockSize : m_IV->Data();
    // EVP decryption may ask for room for the input plus one block, even though at most 15 bytes
    // remain after the padding is removed.
    unsigned char tail[2 * kBlockSize];
    CipherContext tailContext = StartCipher(cipher, m_Key->Data(), chain, false, true);
    // A bad padding throws here, before the result is allocated or the other blocks are
    // deciphered.
    const int32_t tailLength = RunCipher(tailContext.get(), tail, input + head, kBlockSize, false);
    Ref<ByteArray> out = ByteArray::NewUnfilled(head + tailLength);
    if (head > 0) {
        // The head consists of whole blocks and starts from the real IV. Padding is off because
        // its last block holds plain data, not padding.
        CipherContext context = StartCipher(cipher, m_Key->Data(), m_IV->Data(), false, false);
        if (RunCipher(context.get(), out->Data(), input, head, false) != head)
            Throw<CryptographicException>("The data could not be transformed.");
    }
    // tailLength is 0 when the last block was all padding: 32 cipher bytes made from 16 plain ones
    // give head 16 and tail 0.
    std::memcpy(out->Data() + head, tail, static_cast<std::size_t>(tailLength));
    return out;
}

}  // namespace managed
