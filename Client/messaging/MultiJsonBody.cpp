#include "Client/messaging/MultiJsonBody.h"

namespace svc {

MultiJsonBody::MultiJsonBody(const std::string& text) : m_text(text) {}

std::set<std::string> MultiJsonBody::getHeaders() const
{
    return {"Content-type: application/json"};
}

std::string MultiJsonBody::getContent() const
{
    return m_text;
}

}
