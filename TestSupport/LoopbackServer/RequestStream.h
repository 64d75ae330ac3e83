#pragma once
// The server library's view of one whole request a connection holds: reads come from the bytes
// the gate read, writes go to the connection. A "100 Continue" the gate already sent is not sent
// twice.

#include <httplib.h>

#include "TestSupport/LoopbackServer/LoopbackConnection.h"

namespace testsupport {

class RequestStream final : public httplib::Stream
{
public:
    RequestStream(LoopbackConnection& connection, size_t length, int writeTimeoutMillis);

    bool is_readable() const override { return m_Offset < m_Length; }
    bool is_writable() const override;
    // 0 once the request's bytes are all read.
    ssize_t read(char* data, size_t size) override;
    ssize_t write(const char* data, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_Connection.descriptor(); }

private:
    LoopbackConnection& m_Connection;
    size_t m_Length;
    size_t m_Offset = 0;
    int m_WriteTimeoutMillis;
};

}
