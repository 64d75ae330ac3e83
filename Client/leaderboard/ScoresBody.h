#pragma once
// The body of a score submission: the scores text enciphered with AES-128-CBC
// (zero vector, PKCS#7) under the first 16 bytes of the SHA-1 of the access
// token sent with it, as base64url with padding. Refers to both strings,
// which must outlive it.

#include "Client/core/Body.h"

namespace svc {

class ScoresBody : public Body
{
public:
    ScoresBody(const std::string& scores, const std::string& accessToken);
    ~ScoresBody() override;

    // "Content-type: application/json" and "EM: 1".
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    const std::string& m_scores;
    const std::string& m_accessToken;
};

}
