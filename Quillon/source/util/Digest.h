#pragma once
// SHA-1 as upper-case hexadecimal text, and an incremental SHA-256.

#include <cstdint>
#include <string>
#include <vector>

struct evp_md_ctx_st;

namespace util {

std::string sha1Encoded(const void* bytes, int32_t length);
std::string sha1Encoded(const std::string& bytes);
std::string sha1Encoded(const std::vector<char>& bytes);

// Owns a libcrypto digest context; reusable after sha256Final.
class Sha256Context
{
public:
    Sha256Context();
    ~Sha256Context();
    Sha256Context(const Sha256Context&) = delete;
    Sha256Context& operator=(const Sha256Context&) = delete;

    evp_md_ctx_st* get() const { return m_context; }

private:
    evp_md_ctx_st* m_context;
};

void sha256Init(Sha256Context& context);
void sha256Update(Sha256Context& context, const uint8_t* bytes, uint64_t length);
// Writes the 32-byte digest and starts the context afresh.
void sha256Final(Sha256Context& context, uint8_t digest[32]);

}
