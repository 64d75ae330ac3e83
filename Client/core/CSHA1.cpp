/*
 * Forwards to the util SHA-1 functions and keeps the finished digest apart from the running
 * context, so getHash can be repeated until the next final.
 */
#include "Client/core/CSHA1.h"

#include <cstring>

#include "Quillon/source/util/Digest.h"

namespace svc {
namespace crypto {

CSHA1::CSHA1() : m_context(std::make_unique<util::Sha1Context>()), m_digest() {}

// Defined here, where Sha1Context is a complete type, as the unique_ptr needs.
CSHA1::~CSHA1() = default;

void CSHA1::reset()
{
    util::sha1Init(*m_context);
}

void CSHA1::update(const uint8_t* bytes, uint64_t length)
{
    util::sha1Update(*m_context, bytes, length);
}

void CSHA1::final()
{
    util::sha1Final(*m_context, m_digest);
}

void CSHA1::getHash(uint8_t* digest) const
{
    std::memcpy(digest, m_digest, DigestSize);
}

}
}
