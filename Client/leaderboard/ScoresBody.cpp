/*
 * Turns the scores text into the request body, deriving the key from the access token anew on each
 * call of getContent.
 */
#include "Client/leaderboard/ScoresBody.h"

#include <openssl/crypto.h>

#include "Quillon/source/util/AES.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/Digest.h"

namespace svc {

ScoresBody::ScoresBody(const std::string& scores, const std::string& accessToken)
    : m_scores(scores), m_accessToken(accessToken)
{
}

ScoresBody::~ScoresBody() = default;

std::set<std::string> ScoresBody::getHeaders() const
{
    return {"Content-type: application/json", "EM: 1"};
}

std::string ScoresBody::getContent() const
{
    // The hex digest decodes to 20 bytes, of which the first 16 become the key.
    std::string digest = util::decodeHex(util::sha1Encoded(m_accessToken));
    std::vector<unsigned char> key(digest.begin(), digest.begin() + 16);
    // A plain memset on a buffer that is about to die may be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(&digest[0], digest.size());
    util::AES aes(key, util::AES::KEY_LENGTH_BITS_128, util::AES::PAD_MODE_PKCS7);
    OPENSSL_cleanse(key.data(), key.size());
    std::vector<unsigned char> cipher;
    aes.encrypt(std::vector<unsigned char>(m_scores.begin(), m_scores.end()), cipher);
    return util::encodeBase64Url(std::string(cipher.begin(), cipher.end()));
}

}
