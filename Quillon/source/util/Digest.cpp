#include "Quillon/source/util/Digest.h"

#include <new>
#include <openssl/evp.h>

#include "Quillon/source/util/BaseN.h"

namespace util {

std::string sha1Encoded(const void* bytes, int32_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const unsigned char nothing = 0;
    if (EVP_Digest(length > 0 ? bytes : &nothing, length > 0 ? static_cast<size_t>(length) : 0, digest, &size, EVP_sha1(),
                   nullptr) != 1)
        throw std::bad_alloc();
    return encodeHex(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string sha1Encoded(const std::string& bytes)
{
    return sha1Encoded(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string sha1Encoded(const std::vector<char>& bytes)
{
    return sha1Encoded(bytes.data(), static_cast<int32_t>(bytes.size()));
}

Sha256Context::Sha256Context() : m_context(EVP_MD_CTX_new())
{
    if (m_context == nullptr)
        throw std::bad_alloc();
    sha256Init(*this);
}

Sha256Context::~Sha256Context()
{
    EVP_MD_CTX_free(m_context);
}

void sha256Init(Sha256Context& context)
{
    if (EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
}

void sha256Update(Sha256Context& context, const uint8_t* bytes, uint64_t length)
{
    if (length > 0)
        EVP_DigestUpdate(context.get(), bytes, static_cast<size_t>(length));
}

void sha256Final(Sha256Context& context, uint8_t digest[32])
{
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    sha256Init(context);
}

}
