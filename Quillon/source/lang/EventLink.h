#pragma once
// A listener's connection to an event's handler table. Releasing the last Ptr
// to a link stops its handler.

#include <cstdint>
#include <functional>

#include "Quillon/source/lang/Object.h"

namespace lang {
namespace event {

class Link : public Object
{
public:
    enum Status : int32_t
    {
        Listening = 0,     // a handle of this link is in the table
        Idle = 1,          // not listening
        Disconnected = 2,  // the table dropped the handle; the link leaves the table alone
    };

    // Receives the link and a request (Listening: connect, Idle: stop) and
    // returns the new status.
    using Connection = std::function<Status(Link&, Status)>;

    explicit Link(Connection connection);
    ~Link() override;

    // Both throw std::bad_function_call without a connection function.
    void invokeHandler();
    void unlisten();

    Status getStatus() const { return m_status; }
    // Called by a handle that its table drops.
    void disconnect() { m_status = Disconnected; }

private:
    Connection m_connection;
    Status m_status;
};

}
}
