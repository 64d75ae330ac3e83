/*
 * Computes HMAC-SHA1 by running the inherited SHA-1 engine twice, or three times for a long key.
 * Each run goes reset, update, final, getHash, and overwrites the digest of the run before.
 */
#include "Client/core/CHMAC_SHA1.h"

#include <cstring>

namespace svc {
namespace crypto {

CHMAC_SHA1::CHMAC_SHA1() : m_keyBlock(), m_innerPad(), m_outerPad() {}

CHMAC_SHA1::~CHMAC_SHA1()
{
    // The key block and pads are key material.
    std::memset(m_keyBlock, 0, sizeof(m_keyBlock));
    std::memset(m_innerPad, 0, sizeof(m_innerPad));
    std::memset(m_outerPad, 0, sizeof(m_outerPad));
    reset();
}

void CHMAC_SHA1::sign(const uint8_t* message, uint64_t messageLength, const uint8_t* key, uint64_t keyLength,
                      uint8_t* digest)
{
    // Zeroes first, so a shorter key, or the 20-byte digest of a longer one, is padded to 64
    // bytes. A 64-byte key is copied as it is; one of 65 is hashed.
    std::memset(m_keyBlock, 0, sizeof(m_keyBlock));
    if (keyLength > BlockSize)
    {
        reset();
        update(key, keyLength);
        final();
        getHash(m_keyBlock);
    }
    else if (keyLength > 0)
    {
        std::memcpy(m_keyBlock, key, keyLength);
    }
    for (int i = 0; i < BlockSize; ++i)
    {
        m_innerPad[i] = m_keyBlock[i] ^ 0x36;
        m_outerPad[i] = m_keyBlock[i] ^ 0x5C;
    }

    uint8_t inner[DigestSize];
    reset();
    update(m_innerPad, BlockSize);
    update(message, messageLength);
    final();
    // Copied out because the outer run reuses the same engine.
    getHash(inner);

    reset();
    update(m_outerPad, BlockSize);
    update(inner, DigestSize);
    final();
    getHash(digest);
}

}
}
