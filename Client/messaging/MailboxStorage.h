#pragma once
// The mailbox's local message list: history fetched backwards at the front,
// unread messages appended at the end.

#include <string>
#include <vector>

#include "Client/messaging/Message.h"

namespace svc {

class MailboxStorage : public std::vector<Message>
{
public:
    // Removes the last message with this id, if any.
    void erase(const std::string& messageId);
    using std::vector<Message>::erase;
};

}
