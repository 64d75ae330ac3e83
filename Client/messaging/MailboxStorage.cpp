/*
 * Removes one message by id, searching from the back of the list.
 */
#include "Client/messaging/MailboxStorage.h"

namespace svc {

void MailboxStorage::erase(const std::string& messageId)
{
    for (auto it = rbegin(); it != rend(); ++it)
        if (it->getId() == messageId)
        {
            // base() lies one element past the reverse iterator, hence the step on.
            std::vector<Message>::erase(std::next(it).base());
            return;
        }
}

}
