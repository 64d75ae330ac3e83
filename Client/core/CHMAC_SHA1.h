#pragma once
// HMAC-SHA1 of RFC 2104 with a 64-byte block. The pads and the message go to
// the SHA-1 engine in pieces, so messages of any length can be signed. One
// thread at a time.

#include <cstdint>

#include "Client/core/CSHA1.h"

namespace svc {
namespace crypto {

class CHMAC_SHA1 : public CSHA1
{
public:
    static const int BlockSize = 64;

    CHMAC_SHA1();
    ~CHMAC_SHA1();

    // Writes the 20-byte HMAC of the message under the key; a key longer than
    // the block is replaced by its SHA-1 digest first.
    void sign(const uint8_t* message, uint64_t messageLength, const uint8_t* key, uint64_t keyLength,
              uint8_t* digest);

private:
    uint8_t m_keyBlock[BlockSize];
    uint8_t m_innerPad[BlockSize];
    uint8_t m_outerPad[BlockSize];
};

}
}
