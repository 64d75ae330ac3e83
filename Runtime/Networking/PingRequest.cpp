/*
 * Measures the round trip to an IPv4 address with one ICMP echo and keeps the result in a
 * reference-counted object that several threads can share. MeasurePing runs the whole measurement
 * in the calling thread and blocks it for up to about a second, while other threads can poll
 * IsDone and then read GetTime. A time of -1 means not measured or failed. The request's fields
 * are guarded by its lock, which is not held during the network wait.
 */
#include "Runtime/Networking/PingRequest.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

#include "Runtime/Core/PlatformInfo.h"

namespace pingrequest_detail
{
constexpr size_t kEchoSize = 64;
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr int kTimeoutMilliseconds = 1000;
// Pings running at the same time in one process share the process identifier, so the sequence is
// what tells their replies apart. It wraps from 65535 to 0.
std::atomic<uint16_t> g_Sequence{0};

void PrintError(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}

// The ones' complement sum used by IP and ICMP, over big-endian 16-bit words. For the words 0800
// and FFFF the sum is 107FF; folding the carry back gives 0800, and the inverted result is F7FF.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (length % 2 != 0)
        sum += static_cast<uint32_t>(bytes[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void BuildEchoRequest(uint8_t (&packet)[kEchoSize], uint16_t identifier, uint16_t sequence)
{
    // Fills the 56 payload bytes; the 8 header bytes are overwritten below.
    std::memset(packet, 'X', sizeof(packet));
    packet[0] = kEchoRequest;
    packet[1] = 0;
    // The checksum covers its own field, which has to be zero while the sum is taken.
    packet[2] = packet[3] = 0;
    packet[4] = static_cast<uint8_t>(identifier >> 8);
    packet[5] = static_cast<uint8_t>(identifier);
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    const uint16_t checksum = InternetChecksum(packet, sizeof(packet));
    packet[2] = static_cast<uint8_t>(checksum >> 8);
    packet[3] = static_cast<uint8_t>(checksum);
}

// An echo reply to this request: type 0 with its sequence, and on a raw socket (after the IP header)
// also its identifier. A datagram socket's identifier is the kernel's, which also filters replies.
bool IsReplyTo(const uint8_t* bytes, size_t length, bool raw, uint16_t identifier, uint16_t sequence)
{
    if (raw)
    {
        if (length < 20)
            return false;
        // The low four bits of the first byte give the IP header's length in 32-bit words: 0x45
        // means 5 words, 20 bytes. Options make it longer, so the ICMP part has no fixed offset.
        const size_t headerLength = static_cast<size_t>(bytes[0] & 0x0F) * 4;
        if (headerLength < 20 || length < headerLength)
            return false;
        bytes += headerLength;
        length -= headerLength;
    }
    if (length < 8 || bytes[0] != kEchoReply)
        return false;
    // Drops a late reply to an earlier ping.
    if ((static_cast<uint16_t>(bytes[6] << 8 | bytes[7])) != sequence)
        return false;
    return !raw || static_cast<uint16_t>(bytes[4] << 8 | bytes[5]) == identifier;
}

// A datagram ICMP socket when the system's ping group allows it, else a raw one when the process may
// open it; -1 when neither.
int OpenIcmpSocket(bool& raw)
{
    raw = false;
    int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd >= 0)
        return fd;
    fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd >= 0)
        raw = true;
    return fd;
}

int32_t ElapsedMilliseconds(double start)
{
    // Rounds to the nearest millisecond: 12.6 ms gives 13, and a reply within half a millisecond
    // gives 0, which is still a success.
    return static_cast<int32_t>(std::lround((GetTimeSinceStartup() - start) * 1000.0));
}

// The round trip in milliseconds, or -1.
int32_t Measure(const std::string& address)
{
    if (address.empty())
    {
        std::fprintf(stderr, "No IP present in PingTime structure.\n");
        return -1;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Takes dotted IPv4 text; host names are not looked up.
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
    {
        std::fprintf(stderr, "Ping: Not an IPv4 address: %s\n", address.c_str());
        return -1;
    }
    bool raw = false;
    const int fd = OpenIcmpSocket(raw);
    if (fd < 0)
    {
        PrintError("Ping: Error creating socket");
        return -1;
    }
    // Stays -1 unless a matching reply arrives. From here on the failure paths do not return but
    // fall through to the one close at the end.
    int32_t result = -1;
    const uint16_t sequence = g_Sequence.fetch_add(1);
    const uint16_t identifier = static_cast<uint16_t>(getpid());
    uint8_t packet[kEchoSize];
    BuildEchoRequest(packet, identifier, sequence);
    // Connecting sends no packet. It sets the destination for send and limits what is received to
    // that address.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        PrintError("Ping: Error during connect");
    else
    {
        const double start = GetTimeSinceStartup();
        if (send(fd, packet, sizeof(packet), 0) != static_cast<ssize_t>(sizeof(packet)))
            PrintError("Ping: Error sending ICMP packet");
        else
        {
            // Room for the 64 echoed bytes and, on a raw socket, an IP header of up to 60.
            uint8_t reply[kEchoSize + 64];
            for (;;)
            {
                // Counted from the send, not from the last packet, so unrelated traffic cannot
                // stretch the wait: a foreign packet after 300 ms leaves 700.
                const int left = kTimeoutMilliseconds - ElapsedMilliseconds(start);
                pollfd wait{fd, POLLIN, 0};
                if (left <= 0 || poll(&wait, 1, left) <= 0)
                {
                    std::fprintf(stderr, "Ping: Error receiving ICMP packet response. Possibly a timeout.\n");
                    break;
                }
                const ssize_t received = recv(fd, reply, sizeof(reply), 0);
                // An interrupted or empty receive goes round again with the time that is left.
                if (received < 0 && errno != EINTR && errno != EAGAIN)
                {
                    PrintError("Ping: Error receiving ICMP packet response");
                    break;
                }
                // Anything else that arrives is ignored and the wait goes on. A raw socket also
                // sees replies meant for other processes.
                if (received > 0 && IsReplyTo(reply, static_cast<size_t>(received), raw, identifier, sequence))
                {
                    result = ElapsedMilliseconds(start);
                    break;
                }
            }
        }
    }
    if (close(fd) != 0)
        PrintError("Ping: Error closing socket");
    return result;
}
}  // namespace pingrequest_detail

using namespace pingrequest_detail;

PingRequest::PingRequest(const std::string& address) : m_Address(address) {}

void PingRequest::Retain()
{
    Mutex::AutoLock lock(m_Lock);
    ++m_References;
}

// The caller must not touch the request after giving up its reference.
void PingRequest::Release()
{
    bool last = false;
    {
        Mutex::AutoLock lock(m_Lock);
        last = --m_References == 0;
    }
    // Deletes after the lock's scope has ended, because the mutex is a member and must not be
    // destroyed while it is held.
    if (last)
        delete this;
}

int32_t PingRequest::GetTime()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Time;
}

bool PingRequest::IsDone()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Done;
}

// Returns a copy, so Measure can use the address for the whole wait without holding the lock.
std::string PingRequest::GetAddress()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Address;
}

int32_t PingRequest::GetReferenceCount()
{
    Mutex::AutoLock lock(m_Lock);
    return m_References;
}

// Makes a request usable again: until the next SetDone it reads as unfinished, with time -1.
void PingRequest::Reset()
{
    Mutex::AutoLock lock(m_Lock);
    m_Time = -1;
    m_Done = false;
}

void PingRequest::SetTime(int32_t milliseconds)
{
    Mutex::AutoLock lock(m_Lock);
    m_Time = milliseconds;
}

void PingRequest::SetDone()
{
    Mutex::AutoLock lock(m_Lock);
    m_Done = true;
}

// The caller has to keep a reference for the whole call.
void MeasurePing(PingRequest& request)
{
    request.Reset();
    const int32_t time = Measure(request.GetAddress());
    // The time is stored before the done flag, so a thread that sees IsDone return true reads the
    // final time and not the -1 from Reset. The flag is set after a failure too, so pollers do not
    // wait for ever.
    request.SetTime(time);
    request.SetDone();
}
