#pragma once
// SHA-1 as upper-case hexadecimal text, and incremental SHA-1 and SHA-256.

#include <cstdint>
#include <string>
#include <vector>

struct evp_md_ctx_st;
struct evp_md_st;

namespace util {

std::string sha1Encoded(const void* bytes, int32_t length);
std::string sha1Encoded(const std::string& bytes);
std::string sha1Encoded(const std::vector<char>& bytes);

// Owns a libcrypto digest context of one algorithm; reusable after its final call.
class DigestContext
{
public:
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    evp_md_ctx_st* get() const { return m_context; }
    // Starts the digest afresh.
    void restart();
    void update(const uint8_t* bytes, uint64_t length);
    // Writes the digest and starts afresh.
    void finish(uint8_t* digest);

protected:
    explicit DigestContext(const evp_md_st* method);
    ~DigestContext();

private:
    evp_md_ctx_st* m_context;
    const evp_md_st* m_method;
};

class Sha1Context : public DigestContext
{
public:
    Sha1Context();
};

void sha1Init(Sha1Context& context);
void sha1Update(Sha1Context& context, const uint8_t* bytes, uint64_t length);
// Writes the 20-byte digest and starts the context afresh.
void sha1Final(Sha1Context& context, uint8_t digest[20]);

class Sha256Context : public DigestContext
{
public:
    Sha256Context();
};

void sha256Init(Sha256Context& context);
void sha256Update(Sha256Context& context, const uint8_t* bytes, uint64_t length);
// Writes the 32-byte digest and starts the context afresh.
void sha256Final(Sha256Context& context, uint8_t digest[32]);

}
