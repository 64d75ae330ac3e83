#pragma once
// "Content-type: application/json" over ready-made JSON text (several
// objects back to back), sent as it is: never parsed or rewritten.

#include "Client/core/Body.h"

namespace svc {

class MultiJsonBody : public Body
{
public:
    explicit MultiJsonBody(const std::string& text);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    std::string m_text;
};

}
