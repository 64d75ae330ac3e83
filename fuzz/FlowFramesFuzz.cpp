// Feeds arbitrary bytes, cut into chunks of sizes taken from the input, to the
// flow socket's frame reassembly, and reads every payload it hands out as the
// control message of its frame type, then writes the message again. Nothing
// may crash, hold more than one unfinished frame, or take a frame past the
// length limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Client/flow/ControlMessages.h"
#include "Client/flow/FlowFrame.h"

namespace
{

void readControl(uint8_t type, const svc::flow::Bytes& payload)
{
    namespace control = svc::flow::control;
    control::HandshakeRequestMessage handshake;
    control::SetRecipientsRequestMessage recipients;
    control::SwitchoverRequestMessage switchover;
    control::ResponseMessage response;
    control::PingRequestMessage ping;
    control::LeftFlowNotificationMessage left;
    control::JoinFlowNotificationMessage join;
    google::protobuf::MessageLite* const messages[] = {&handshake, nullptr, &recipients, &switchover,
                                                       &response, &ping, &left, &join};
    if (type >= 8 || messages[type] == nullptr)
        return;
    svc::flow::readMessage(payload, *messages[type]);
    const svc::flow::Bytes written = svc::flow::serializeMessage(*messages[type]);
    if (written.size() != messages[type]->ByteSizeLong())
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    svc::flow::FrameReader reader;
    size_t position = 0;
    while (position < size)
    {
        const size_t chunk = 1 + data[position] % 64;
        ++position;
        const size_t length = chunk < size - position ? chunk : size - position;
        const bool accepted = reader.append(data + position, length, [](uint8_t type, const svc::flow::Bytes& payload) {
            if (payload.size() > svc::flow::MaxFramePayload)
                std::abort();
            readControl(type, payload);
        });
        if (!accepted)
            break;
        if (reader.bufferedBytes() > svc::flow::MaxFramePayload + svc::flow::FrameHeaderSize)
            std::abort();
        position += length;
    }
    return 0;
}
