#include "Client/flow/NetClient.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Signal.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/net/InetSocket.h"

namespace svc {
namespace flow {

namespace {

const int ReceiveBufferSize = 1024;
const int ReceiveWaitMillis = 100;

}

class NetClient::Impl
{
public:
    Impl() : stopRequested(false), state(NotConnected), queueSignal(false)
    {
        listener = lang::event::listen(event, [this]() { stop(true); });
    }

    ~Impl()
    {
        stop(false);
        listener = nullptr;
    }

    ConnectResult connect(const std::string& host, int port, int32_t timeoutMillis, const StateCallback& onState,
                          const DataCallback& onData)
    {
        ConnectResult result;
        if (state.load() == Connected || !onData)
            return result;
        stateCallback = onState;
        dataCallback = onData;
        stopRequested = false;
        const ConnectionState previous = state.load();
        try
        {
            socket = new net::InetSocket();
            socket->setTimeout(timeoutMillis);
            socket->connect(host, port);
            // Before the threads run, so an end they see at once finds the connection up.
            state = Connected;
            receiverThread = new lang::Thread(lang::Functor([this]() { receiveLoop(); }), true);
            try
            {
                senderThread = new lang::Thread(lang::Functor([this]() { sendLoop(); }), true);
            }
            catch (...)
            {
                stopRequested = true;
                receiverThread = nullptr;
                throw;
            }
        }
        catch (const std::exception&)
        {
            socket = nullptr;
            state = previous;
            return result;
        }
        result.code = 1;
        if (stateCallback)
            stateCallback(state.load());
        if (stateCallback)
            stateCallback(Connected);
        return result;
    }

    void send(const std::vector<unsigned char>& bytes)
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        pendingFrames.push_back(bytes);
        queueSignal.set();
    }

    // With notification from the end-of-connection event only.
    void stop(bool notify)
    {
        if (state.load() != Connected)
            return;
        state = Disconnecting;
        if (notify && stateCallback)
            stateCallback(Disconnecting);
        stopRequested = true;
        queueSignal.set();
        senderThread = nullptr;
        receiverThread = nullptr;
        socket = nullptr;
        {
            // What was not written belongs to the ended connection.
            std::lock_guard<std::mutex> lock(queueMutex);
            pendingFrames.clear();
            sendingFrames.clear();
        }
        state = Disconnected;
        if (notify && stateCallback)
            stateCallback(Disconnected);
    }

    void receiveLoop()
    {
        try
        {
            socket->receive(ReceiveBufferSize, ReceiveWaitMillis, &stopRequested, [this](const char* data, int length) {
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
                dataCallback(std::vector<unsigned char>(bytes, bytes + length));
            });
        }
        catch (const std::exception&)
        {
        }
        if (stopRequested.load())
            return;
        stopRequested = true;
        queueSignal.set();
        lang::event::post(event);
    }

    void sendLoop()
    {
        while (!stopRequested.load())
        {
            if (sendingFrames.empty())
            {
                queueSignal.wait();
                std::lock_guard<std::mutex> lock(queueMutex);
                sendingFrames.swap(pendingFrames);
                queueSignal.reset();
            }
            while (!stopRequested.load() && !sendingFrames.empty())
            {
                try
                {
                    const std::vector<unsigned char>& frame = sendingFrames.front();
                    socket->send(frame.data(), static_cast<int>(frame.size()));
                    sendingFrames.pop_front();
                }
                catch (const std::exception&)
                {
                    // Tried again until it goes out or the receive loop sees the end.
                    std::this_thread::yield();
                }
            }
        }
    }

    lang::event::Event<void()> event;
    std::atomic<bool> stopRequested;
    std::atomic<ConnectionState> state;
    DataCallback dataCallback;
    std::deque<std::vector<unsigned char>> pendingFrames;
    std::deque<std::vector<unsigned char>> sendingFrames;
    std::mutex queueMutex;
    lang::Signal queueSignal;
    StateCallback stateCallback;
    lang::Ptr<net::InetSocket> socket;
    lang::Ptr<lang::Thread> senderThread;
    lang::Ptr<lang::Thread> receiverThread;
    lang::Ptr<lang::event::Link> listener;
};

NetClient::NetClient() : m_impl(std::make_unique<Impl>()) {}

NetClient::~NetClient() = default;

NetClient::ConnectResult NetClient::connect(const std::string& host, int port, int32_t timeoutMillis,
                                            const StateCallback& stateCallback, const DataCallback& dataCallback)
{
    return m_impl->connect(host, port, timeoutMillis, stateCallback, dataCallback);
}

void NetClient::send(const std::vector<unsigned char>& bytes)
{
    m_impl->send(bytes);
}

NetClient::ConnectionState NetClient::getConnectionState()
{
    return m_impl->state.load();
}

void NetClient::disconnect()
{
    m_impl->stop(false);
}

}
}
