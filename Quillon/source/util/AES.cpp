/*
 * Encrypts and decrypts byte vectors with libcrypto's CBC ciphers while doing the padding itself.
 * AES handles empty input and shared buffers, then passes pointers to Impl, which holds the
 * checked key and pads or trims. Each Impl call makes a fresh CbcContext, so every message starts
 * again from the zero vector and nothing carries over between calls.
 */
#include "Quillon/source/util/AES.h"

#include <cstdlib>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/AESImpl.h"

namespace util {

namespace {

const EVP_CIPHER* cipherFor(size_t keyBytes)
{
    switch (keyBytes)
    {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    // Stands for 32 bytes, as the Impl constructor lets only 16, 24 and 32 through.
    default: return EVP_aes_256_cbc();
    }
}

// One CBC pass with the zero vector and libcrypto's own padding off.
class CbcContext
{
public:
    CbcContext(const std::vector<unsigned char>& key, bool encrypt) : m_context(EVP_CIPHER_CTX_new())
    {
        static const unsigned char zeroVector[AES::Impl::BlockSize] = {};
        if (m_context == nullptr ||
            EVP_CipherInit_ex(m_context, cipherFor(key.size()), nullptr, key.data(), zeroVector, encrypt ? 1 : 0) != 1 ||
            EVP_CIPHER_CTX_set_padding(m_context, 0) != 1)
        {
            // The destructor does not run when a constructor throws, so the context is freed here;
            // freeing null does nothing.
            EVP_CIPHER_CTX_free(m_context);
            throw lang::Exception(lang::Format("AES cipher could not be prepared"));
        }
    }
    ~CbcContext() { EVP_CIPHER_CTX_free(m_context); }
    // A copy would free the same context twice.
    CbcContext(const CbcContext&) = delete;
    CbcContext& operator=(const CbcContext&) = delete;

    // Whole blocks; `out` may equal `in`.
    void run(const unsigned char* in, size_t length, unsigned char* out)
    {
        if (length == 0)
            return;
        int written = 0;
        if (EVP_CipherUpdate(m_context, out, &written, in, static_cast<int>(length)) != 1 ||
            static_cast<size_t>(written) != length)
            throw lang::Exception(lang::Format("AES cipher failed"));
    }

private:
    EVP_CIPHER_CTX* m_context;
};

}

AES::Impl::Impl(const std::vector<unsigned char>& key, KeyLengthBits keyLength, PadMode padMode)
    : m_key(key), m_padMode(padMode)
{
    // KEY_LENGTH_BITS_FROM_KEY takes the length from the key itself; the other values demand an
    // exact match, so a 32-byte key with KEY_LENGTH_BITS_128 throws.
    size_t expected = 0;
    switch (keyLength)
    {
    case KEY_LENGTH_BITS_FROM_KEY:
        if (key.size() != 16 && key.size() != 24 && key.size() != 32)
            throw lang::Exception(lang::Format("Key length ({0}) is not either 16, 24 or 32 octets", static_cast<double>(key.size())));
        expected = key.size();
        break;
    case KEY_LENGTH_BITS_128: expected = 16; break;
    case KEY_LENGTH_BITS_192: expected = 24; break;
    case KEY_LENGTH_BITS_256: expected = 32; break;
    default: throw lang::Exception(lang::Format("Unexpected KeyLengthBits value"));
    }
    if (key.size() != expected)
        throw lang::Exception(lang::Format("Invalid key length for decrypter: {0}, expected: {1}",
                                           static_cast<double>(key.size()), static_cast<double>(expected)));
}

AES::Impl::~Impl()
{
    // Wipes this object's copy of the key before its memory is released. A plain memset could be
    // optimised away.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

void AES::Impl::encrypt(const unsigned char* begin, const unsigned char* end, std::vector<unsigned char>& output)
{
    const size_t length = static_cast<size_t>(end - begin);
    if (m_padMode == PAD_MODE_NOPAD && length % BlockSize != 0)
        throw lang::Exception(
            lang::Format("Encryption with PadMode = PAD_MODE_NOPAD requires input size to be multiple of BLOCK_SIZE"));
    const size_t whole = length - length % BlockSize;
    // 20 bytes give whole 16 and pad 12, so 32 bytes come out. 32 bytes give pad 16, a full extra
    // block and 48 bytes out: in the padded modes there is always a last byte that tells how much
    // to remove.
    const size_t pad = m_padMode == PAD_MODE_NOPAD ? 0 : BlockSize - length % BlockSize;

    // The last, padded block is built apart so the input is read only once.
    unsigned char last[BlockSize];
    if (pad != 0)
    {
        const size_t rest = length - whole;
        if (rest != 0)
            std::memcpy(last, begin + whole, rest);
        for (size_t i = rest; i < BlockSize - 1; ++i)
            last[i] = m_padMode == PAD_MODE_ISO10126 ? static_cast<unsigned char>(std::rand() % 255)
                                                     : static_cast<unsigned char>(pad);
        last[BlockSize - 1] = static_cast<unsigned char>(pad);
    }

    // The input must not lie inside output, because this resize may move or free its memory before
    // it is read.
    output.resize(length + pad);
    CbcContext context(m_key, true);
    context.run(begin, whole, output.data());
    if (pad != 0)
        context.run(last, BlockSize, output.data() + whole);
    // The block may hold the tail of the plaintext.
    OPENSSL_cleanse(last, sizeof(last));
}

bool AES::Impl::decrypt(const unsigned char* begin, const unsigned char* end, std::vector<unsigned char>& output)
{
    const size_t length = static_cast<size_t>(end - begin);
    // Padded ciphertext has at least one block, so an empty input is refused in those modes; this
    // also keeps output.back() below from reading an empty vector.
    if (length % BlockSize != 0 || (length == 0 && m_padMode != PAD_MODE_NOPAD))
        return false;
    output.resize(length);
    CbcContext context(m_key, false);
    context.run(begin, length, output.data());
    if (m_padMode == PAD_MODE_NOPAD)
        return true;
    // A last byte of 12 cuts 32 bytes to 20. Above 16 the result is false, but the output already
    // holds the untrimmed plaintext, so callers must check the result before using it.
    const size_t pad = output.back();
    if (pad > BlockSize)
        return false;
    output.resize(length - pad);
    return true;
}

AES::AES(const std::vector<unsigned char>& key, KeyLengthBits keyLength, PadMode padMode)
    : m_impl(new Impl(key, keyLength, padMode))
{
}

AES::~AES() = default;

void AES::encrypt(const std::vector<unsigned char>& input, std::vector<unsigned char>& output)
{
    // Returns before Impl could add a full block of padding; decrypt likewise accepts empty input
    // and leaves the output alone.
    if (input.empty())
        return;
    // Impl resizes the output before reading the input, so one vector used for both needs a
    // separate copy to read from.
    if (&input == &output)
    {
        const std::vector<unsigned char> copy(input);
        m_impl->encrypt(copy.data(), copy.data() + copy.size(), output);
        return;
    }
    m_impl->encrypt(input.data(), input.data() + input.size(), output);
}

bool AES::decrypt(const std::vector<unsigned char>& input, std::vector<unsigned char>& output)
{
    if (input.empty())
        return true;
    if (&input == &output)
    {
        const std::vector<unsigned char> copy(input);
        return m_impl->decrypt(copy.data(), copy.data() + copy.size(), output);
    }
    return m_impl->decrypt(input.data(), input.data() + input.size(), output);
}

}
