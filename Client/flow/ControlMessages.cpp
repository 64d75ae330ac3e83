/*
 * Converts control messages to and from frame payloads, using protobuf's partial calls, which do
 * not insist on required fields.
 */
#include "Client/flow/ControlMessages.h"

namespace svc {
namespace flow {

Bytes serializeMessage(const google::protobuf::MessageLite& message)
{
    Bytes bytes(message.ByteSizeLong(), 0);
    // A message with no fields set can encode to zero bytes.
    if (!bytes.empty())
        message.SerializePartialToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void readMessage(const Bytes& payload, google::protobuf::MessageLite& message)
{
    message.Clear();
    // A partial parse keeps the fields read before the fault.
    message.ParsePartialFromArray(payload.data(), static_cast<int>(payload.size()));
}

}
}
