#pragma once
// ZelvoEngine.BitStream: the stream a script's OnSerializeNetworkView reads its state from or
// writes it to. The engine attaches the pass's value stream for the call and detaches it after;
// a detached stream neither reads nor writes (IsReading and IsWriting are false). Script code
// calls Serialize directly from C++: the by-reference overloads are not registered for
// invocation through the runtime.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

class NetworkValueStream;

namespace ZelvoEngine
{
class BitStream : public managed::Object
{
    MANAGED_CLASS(BitStream, managed::Object)
public:
    void Attach(NetworkValueStream* stream) { m_Stream = stream; }

    bool get_isReading() const;
    bool get_isWriting() const;

    void Serialize(bool& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta = 0);
    void Serialize(Vector3& value, float maxDelta = 0);
    void Serialize(Quaternion& value, float maxDelta = 0);
    void Serialize(NetworkViewID& value);
    void Serialize(NetworkPlayer& value);

    NetworkValueStream* m_Stream = nullptr;
};
}  // namespace ZelvoEngine
