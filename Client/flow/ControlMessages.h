#pragma once
// Writing and reading the control messages that frames carry. Reading never
// fails: what could be read is kept and every other field reads as its default.

#include "Client/flow/FlowFrame.h"
#include "Client/flow/FlowControlMessage.pb.h"

namespace svc {
namespace flow {

namespace control = com::tamber::ds::flowrouter::message::control;

// The encoded message, exactly its encoded size.
Bytes serializeMessage(const google::protobuf::MessageLite& message);
// Parses what it can of the payload into the cleared message.
void readMessage(const Bytes& payload, google::protobuf::MessageLite& message);

}
}
