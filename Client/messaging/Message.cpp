/*
 * Builds messages, either from a content to send or from the fields the server reported, and looks
 * up their attributes.
 */
#include "Client/messaging/Message.h"

#include "Client/core/Exception.h"

namespace svc {

Message::Message() : m_timestamp(0) {}

// The id, cursor and sender stay empty here; Messaging's tell and ask can set the id later.
Message::Message(const std::string& content) : m_content(content), m_timestamp(0)
{
    if (content.empty())
        throw Exception("Message::Message: Invalid 'content' argument.");
}

Message::Message(const std::string& messageClass, const std::string& id, const std::string& cursor,
                 const std::string& sender, const std::string& from, const std::string& content, int64_t timestamp,
                 const Attributes& attributes)
    : m_class(messageClass), m_id(id), m_cursor(cursor), m_sender(sender), m_from(from), m_content(content),
      m_timestamp(timestamp), m_attributes(attributes)
{
}

std::string Message::getAttribute(const std::string& name) const
{
    const auto found = m_attributes.find(name);
    // A missing attribute and one with an empty value look the same to the caller.
    return found == m_attributes.end() ? std::string() : found->second;
}

}
