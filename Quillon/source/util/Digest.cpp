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

namespace {

// Fetched once: an implicit fetch on every start costs more than hashing a short message.
const EVP_MD* fetched(const char* name)
{
    EVP_MD* method = EVP_MD_fetch(nullptr, name, nullptr);
    if (method == nullptr)
        throw std::bad_alloc();
    return method;
}

}

DigestContext::DigestContext(const evp_md_st* method) : m_context(EVP_MD_CTX_new()), m_method(method)
{
    if (m_context == nullptr)
        throw std::bad_alloc();
    restart();
}

DigestContext::~DigestContext()
{
    EVP_MD_CTX_free(m_context);
}

void DigestContext::restart()
{
    if (EVP_DigestInit_ex(m_context, m_method, nullptr) != 1)
        throw std::bad_alloc();
}

void DigestContext::update(const uint8_t* bytes, uint64_t length)
{
    if (length > 0)
        EVP_DigestUpdate(m_context, bytes, static_cast<size_t>(length));
}

void DigestContext::finish(uint8_t* digest)
{
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context, digest, &size);
    restart();
}

Sha1Context::Sha1Context() : DigestContext([]() {
    static const EVP_MD* method = fetched("SHA1");
    return method;
}())
{
}

void sha1Init(Sha1Context& context)
{
    context.restart();
}

void sha1Update(Sha1Context& context, const uint8_t* bytes, uint64_t length)
{
    context.update(bytes, length);
}

void sha1Final(Sha1Context& context, uint8_t digest[20])
{
    context.finish(digest);
}

Sha256Context::Sha256Context() : DigestContext([]() {
    static const EVP_MD* method = fetched("SHA256");
    return method;
}())
{
}

void sha256Init(Sha256Context& context)
{
    context.restart();
}

void sha256Update(Sha256Context& context, const uint8_t* bytes, uint64_t length)
{
    context.update(bytes, length);
}

void sha256Final(Sha256Context& context, uint8_t digest[32])
{
    context.finish(digest);
}

}
