/*
 * Hands connect and stop requests to the link's connection function and keeps the status it
 * returns; the destructor sends the stop request too, but accepts an empty function.
 */
#include "Quillon/source/lang/EventLink.h"

namespace lang {
namespace event {

Link::Link(Connection connection) : m_connection(std::move(connection)), m_status(Idle) {}

Link::~Link()
{
    if (m_connection)
        m_status = m_connection(*this, Idle);
}

void Link::invokeHandler()
{
    if (!m_connection)
        throw std::bad_function_call();
    m_status = m_connection(*this, Listening);
}

void Link::unlisten()
{
    if (!m_connection)
        throw std::bad_function_call();
    m_status = m_connection(*this, Idle);
}

}
}
