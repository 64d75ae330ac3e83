/*
 * Pins down the bytes of the flow protocol: frames, control messages, and how FrameReader cuts a
 * stream back into frames. A frame is an 8-byte header (1, the type, two zeros and a 4-byte length
 * with the highest byte first) followed by the payload. Control messages are protobuf and are
 * written with serializeMessage and read with readMessage, which keeps the fields it got before a
 * fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Client/flow/ControlMessages.h"
#include "Client/flow/FlowFrame.h"
#include "Client/flow/FlowRequest.h"

using svc::flow::Bytes;
using svc::flow::FrameReader;
namespace control = svc::flow::control;

namespace wireformattest {

// Takes ints so that values such as 0xFF can be listed without a cast each.
Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Frames the reader handed out, as (type, payload text).
struct Dispatched
{
    std::vector<std::pair<int, std::string>> frames;
    FrameReader::FrameHandler handler()
    {
        return [this](uint8_t type, const Bytes& payload) {
            frames.emplace_back(type, std::string(payload.begin(), payload.end()));
        };
    }
};

}

using namespace wireformattest;

TEST(FlowWireFormat, FramesAndMessagesEncodeToTheProtocolBytes)
{
    EXPECT_EQ(svc::flow::buildFrame(svc::flow::PingFrame, Bytes()), bytesOf({1, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(svc::flow::buildFrame(svc::flow::DataFrame, textBytes("abc")),
              bytesOf({1, 1, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'}));

    control::SetRecipientsRequestMessage recipients;
    recipients.add_recipients(0);
    recipients.add_recipients(2);
    // Each list entry is written with its own tag 08, and a 0 is written like any other value.
    EXPECT_EQ(svc::flow::serializeMessage(recipients), bytesOf({0x08, 0x00, 0x08, 0x02}));
    control::SetRecipientsRequestMessage negative;
    negative.add_recipients(-1);
    // A negative int32 is extended to 64 bits, which takes 10 bytes as a varint; with the tag that
    // makes 11.
    EXPECT_EQ(svc::flow::serializeMessage(negative).size(), 11u);

    control::HandshakeRequestMessage handshake;
    handshake.set_sessionid("abc");
    // 0A is the tag of a text field, 03 its length, and the rest is "abc".
    EXPECT_EQ(svc::flow::serializeMessage(handshake), bytesOf({0x0A, 0x03, 0x61, 0x62, 0x63}));

    control::ResponseMessage answer;
    answer.set_status(control::ResponseMessage::SUCCESS);
    answer.set_requesttype(3);
    // SUCCESS has the value 0 and is still written, because a field that was set is sent even when
    // it equals its default.
    EXPECT_EQ(svc::flow::serializeMessage(answer), bytesOf({0x08, 0x00, 0x10, 0x03}));
    EXPECT_EQ(svc::flow::serializeMessage(control::PingRequestMessage()), Bytes());
    EXPECT_EQ(control::PingRequestMessage().GetTypeName(), "com.tamber.ds.flowrouter.message.control.PingRequestMessage");

    const svc::FlowRequest request("flow/f1");
    EXPECT_EQ(request.getServiceName(), "flowrouter");
    EXPECT_EQ(request.getVersion(), "1.0");
    EXPECT_EQ(request.getPath(), "flow/f1");
}

TEST(FlowWireFormat, AStatusOutsideTheEnumerationIsKeptAsAnUnknownField)
{
    control::ResponseMessage response;
    // The bytes set status to 9 and request type to 0. Status stays unset and reads as its default
    // 0, so has_status() is what tells this case from a real SUCCESS.
    svc::flow::readMessage(bytesOf({0x08, 0x09, 0x10, 0x00}), response);
    EXPECT_FALSE(response.has_status());
    EXPECT_EQ(response.status(), 0);
    EXPECT_EQ(response.requesttype(), 0u);
    // Written again, the 9 comes back after the known fields.
    EXPECT_EQ(svc::flow::serializeMessage(response), bytesOf({0x10, 0x00, 0x08, 0x09}));
}

TEST(FlowWireFormat, ReadingKeepsWhatCameBeforeAFaultAndAcceptsPackedLists)
{
    control::JoinFlowNotificationMessage join;
    // Index 2, then a packed list {1, 3}, then a truncated field.
    svc::flow::readMessage(bytesOf({0x08, 0x02, 0x12, 0x02, 0x01, 0x03, 0x1A, 0x7F}), join);
    EXPECT_EQ(join.participantindex(), 2);
    ASSERT_EQ(join.indexlist_size(), 2);
    EXPECT_EQ(join.indexlist(1), 3);

    control::SwitchoverRequestMessage switchover;
    // Each byte says that another follows, so not even the first tag is complete and the address
    // keeps its default.
    svc::flow::readMessage(bytesOf({0xFF, 0xFF, 0xFF}), switchover);
    EXPECT_EQ(switchover.address(), "");
}

TEST(FlowWireFormat, FramesAreReassembledAcrossChunksInOrder)
{
    Bytes stream;
    // Frame sizes are 13, 8 and 19, each payload plus 8 bytes of header, 40 bytes in all.
    for (const std::string& text : {std::string("first"), std::string(), std::string("third frame")})
    {
        const Bytes frame = svc::flow::buildFrame(svc::flow::DataFrame, textBytes(text));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    const std::vector<std::pair<int, std::string>> expected = {{1, "first"}, {1, ""}, {1, "third frame"}};
    // Two and a half frames, then the rest; a header split 3 + 5; one byte at a time.
    const std::vector<std::vector<size_t>> splits = {{13 + 8 + 8 + 5}, {3}, {}};
    for (const auto& cuts : splits)
    {
        FrameReader reader;
        Dispatched dispatched;
        size_t start = 0;
        std::vector<size_t> ends = cuts;
        if (cuts.empty())
            for (size_t i = 1; i < stream.size(); ++i)
                ends.push_back(i);
        // The end of the stream closes the last chunk, so each run feeds all 40 bytes.
        ends.push_back(stream.size());
        for (size_t end : ends)
        {
            ASSERT_TRUE(reader.append(stream.data() + start, end - start, dispatched.handler()));
            start = end;
        }
        EXPECT_EQ(dispatched.frames, expected);
        EXPECT_EQ(reader.bufferedBytes(), 0u);
    }
}

// The ping comes last and has no payload, so it must be handed out without waiting for further
// bytes. Types are not filtered here; that is left to the handler.
TEST(FlowWireFormat, AnEmptyPayloadIsDispatchedAtOnceAndUnknownTypesPassThrough)
{
    FrameReader reader;
    Dispatched dispatched;
    Bytes stream = svc::flow::buildFrame(2, textBytes("xx"));
    const Bytes nine = svc::flow::buildFrame(9, textBytes("yyy"));
    const Bytes ping = svc::flow::buildFrame(svc::flow::PingFrame, Bytes());
    stream.insert(stream.end(), nine.begin(), nine.end());
    stream.insert(stream.end(), ping.begin(), ping.end());
    ASSERT_TRUE(reader.append(stream.data(), stream.size(), dispatched.handler()));
    EXPECT_EQ(dispatched.frames, (std::vector<std::pair<int, std::string>>{{2, "xx"}, {9, "yyy"}, {5, ""}}));
}

TEST(FlowWireFormat, AFrameAnnouncingMoreThanTheLimitIsRefused)
{
    FrameReader reader;
    Dispatched dispatched;
    // The length 00 40 00 00 is 4194304 bytes, the largest this test expects to be accepted.
    const Bytes atLimit = bytesOf({1, 1, 0, 0, 0, 0x40, 0, 0});
    EXPECT_TRUE(reader.append(atLimit.data(), atLimit.size(), dispatched.handler()));
    // Drops the header that is waiting for its payload; otherwise the next bytes would be taken as
    // that payload.
    reader.reset();
    const Bytes huge = bytesOf({1, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_FALSE(reader.append(huge.data(), huge.size(), dispatched.handler()));
    EXPECT_EQ(reader.bufferedBytes(), 0u);
    // After a refusal even a valid frame is turned down, since the reader no longer knows where a
    // frame begins.
    const Bytes ping = svc::flow::buildFrame(svc::flow::PingFrame, Bytes());
    EXPECT_FALSE(reader.append(ping.data(), ping.size(), dispatched.handler()));
    EXPECT_TRUE(dispatched.frames.empty());
}
