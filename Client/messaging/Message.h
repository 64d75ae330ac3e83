#pragma once
// One message of an actor's stream: what the server reports of it (class, id,
// cursor, sender, origin, time in seconds, other members as attributes) or,
// for a message to send, its content alone.

#include <cstdint>
#include <map>
#include <string>

namespace svc {

class Message
{
public:
    using Attributes = std::map<std::string, std::string>;

    Message();
    // An empty content throws svc::Exception "Message::Message: Invalid 'content' argument.".
    explicit Message(const std::string& content);
    Message(const std::string& messageClass, const std::string& id, const std::string& cursor,
            const std::string& sender, const std::string& from, const std::string& content, int64_t timestamp,
            const Attributes& attributes);

    const std::string& getClass() const { return m_class; }
    const std::string& getId() const { return m_id; }
    const std::string& getCursor() const { return m_cursor; }
    const std::string& getSender() const { return m_sender; }
    const std::string& getFrom() const { return m_from; }
    const std::string& getContent() const { return m_content; }
    int64_t getTimestamp() const { return m_timestamp; }
    const Attributes& getAttributes() const { return m_attributes; }
    // "" when the message has no such attribute.
    std::string getAttribute(const std::string& name) const;

    void setId(const std::string& id) { m_id = id; }
    void setContent(const std::string& content) { m_content = content; }

private:
    std::string m_class;
    std::string m_id;
    std::string m_cursor;
    std::string m_sender;
    std::string m_from;
    std::string m_content;
    int64_t m_timestamp;
    Attributes m_attributes;
};

}
