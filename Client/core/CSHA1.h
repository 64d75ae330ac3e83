#pragma once
// The client's SHA-1 engine (FIPS 180-1): reset, feed any number of pieces,
// final, then read the 20-byte digest. One thread at a time.

#include <cstdint>
#include <memory>

namespace util {
class Sha1Context;
}

namespace svc {
namespace crypto {

class CSHA1
{
public:
    static const int DigestSize = 20;

    CSHA1();
    ~CSHA1();
    CSHA1(const CSHA1&) = delete;
    CSHA1& operator=(const CSHA1&) = delete;

    void reset();
    void update(const uint8_t* bytes, uint64_t length);
    void final();
    // The digest of the last final.
    void getHash(uint8_t* digest) const;

private:
    std::unique_ptr<util::Sha1Context> m_context;
    uint8_t m_digest[DigestSize];
};

}
}
