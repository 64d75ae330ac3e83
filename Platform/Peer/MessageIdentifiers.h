#pragma once
// The first byte of every packet a peer hands to its user: the library's own notices by role, and
// the messages of its plugins. Identifiers from 127 up belong to the user.
#include <cstdint>

namespace peer
{
enum MessageIdentifier : uint8_t
{
    kIdInternal = 1,
    kIdRPC = 11,
    kIdConnectionRequestAccepted = 14,
    kIdConnectionAttemptFailed = 15,
    kIdAlreadyConnected = 16,
    kIdNewIncomingConnection = 17,
    kIdNoFreeIncomingConnections = 18,
    kIdDisconnectionNotification = 19,
    kIdConnectionLost = 20,
    kIdPublicKeyMismatch = 21,
    kIdConnectionBanned = 22,
    kIdInvalidPassword = 23,
    kIdModifiedPacket = 26,
    // Followed by an 8-byte library time, which the receiver translates to its own clock.
    kIdTimestamp = 27,
    kIdPong = 28,

    // NAT punch-through: client to facilitator, facilitator to both sides, the outcomes.
    kIdNatPunchthroughRequest = 66,
    kIdNatConnectAt = 67,
    kIdNatTargetNotConnected = 69,
    kIdNatTargetUnresponsive = 70,
    kIdNatConnectionToTargetLost = 71,
    kIdNatAlreadyInProgress = 72,
    kIdNatPunchthroughFailed = 73,
    kIdNatPunchthroughSucceeded = 74,

    // The table service.
    kIdDatabaseQueryRequest = 75,
    kIdDatabaseUpdateRow = 76,
    kIdDatabaseRemoveRow = 77,
    kIdDatabaseQueryReply = 78,
    kIdDatabaseUnknownTable = 79,
    kIdDatabaseIncorrectPassword = 80,

    // NAT type detection: the request, and the result (one byte, the NAT type).
    kIdNatTypeDetectionRequest = 107,
    kIdNatTypeDetectionResult = 108,

    kIdUserPacketEnum = 127,
};
}  // namespace peer
