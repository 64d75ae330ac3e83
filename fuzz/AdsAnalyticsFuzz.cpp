// Feeds arbitrary bytes to the readers of what the ads and analytics clients
// get from outside: the "ad" answer and its integer parameters, the tracking
// answer's voucher, and the analytics event file (as file bytes, as the
// inflated content, and as a compressed stream inside a file under a known
// key). Each must end in its result or its documented error, never in a
// crash or an unbounded allocation; the readers that promise not to throw
// must not.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/ads/AdAnswers.h"
#include "Client/ads/AdParameters.h"
#include "Client/analytics/EventLogMessages.pb.h"
#include "Client/analytics/Gzip.h"
#include "Client/analytics/StoredLogFile.h"
#include "Client/core/Exception.h"
#include "Quillon/source/util/JSON.h"

namespace
{

using svc::analytics::StoredLogFile;

const std::vector<unsigned char> kKey(32, 0x42);

template <class Read>
void expectNoThrow(Read read)
{
    try
    {
        read();
    }
    catch (...)
    {
        std::abort();
    }
}

void readAdAnswer(const std::string& text)
{
    try
    {
        for (const auto& member : svc::ads::readAdAnswer(text))
            svc::ads::parseIntParameter(member.second);
    }
    catch (const svc::Exception&)
    {
    }
    catch (const util::JSON::JSONException&)
    {
    }
}

void readEventFile(const std::string& bytes)
{
    svc::analytics::StoredLogs logs;
    std::string problem;
    if (StoredLogFile::decode(bytes, {kKey}, logs, problem) == StoredLogFile::Decoded::Logs)
        logs.SerializePartialAsString();
    StoredLogFile::parse(bytes, logs, problem);
    StoredLogFile::decode(StoredLogFile::encrypt(bytes, kKey), {kKey}, logs, problem);
    try
    {
        svc::analytics::inflateStream(bytes, 1u << 20);
    }
    catch (const svc::Exception&)
    {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAdAnswer(bytes);
    expectNoThrow([&]() { svc::ads::readVoucherId(bytes); });
    expectNoThrow([&]() { svc::ads::parseIntParameter(bytes); });
    expectNoThrow([&]() { readEventFile(bytes); });
    return 0;
}
