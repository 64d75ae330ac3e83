#include "TestSupport/CloudFake/FakeCollectorService.h"

#include <zlib.h>

#include <cstdint>

namespace testsupport {

namespace {

// One field of a message whose fields are all length-delimited.
struct Field
{
    uint32_t number;
    std::string bytes;
};

bool readVarint(const std::string& bytes, size_t& at, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7)
    {
        const uint8_t byte = static_cast<uint8_t>(bytes[at++]);
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

bool readFields(const std::string& bytes, std::vector<Field>& fields)
{
    size_t at = 0;
    while (at < bytes.size())
    {
        uint64_t key = 0;
        uint64_t length = 0;
        if (!readVarint(bytes, at, key) || (key & 7) != 2 || !readVarint(bytes, at, length) ||
            length > bytes.size() - at)
            return false;
        fields.push_back({static_cast<uint32_t>(key >> 3), bytes.substr(at, static_cast<size_t>(length))});
        at += static_cast<size_t>(length);
    }
    return true;
}

bool decodeEvent(const std::string& bytes, FakeCollectorService::UploadedEvent& event)
{
    std::vector<Field> fields;
    if (!readFields(bytes, fields))
        return false;
    for (const Field& field : fields)
    {
        if (field.number == 1)
            event.name = field.bytes;
        else if (field.number == 2)
            event.timestamp = field.bytes;
        else if (field.number == 3)
        {
            std::vector<Field> pair;
            if (!readFields(field.bytes, pair))
                return false;
            std::pair<std::string, std::string> parameter;
            for (const Field& part : pair)
                (part.number == 1 ? parameter.first : parameter.second) = part.bytes;
            event.parameters.push_back(parameter);
        }
    }
    return true;
}

}

const char* const FakeCollectorService::EventsPath = "/collector/1.0/events";

FakeCollectorService::FakeCollectorService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", EventsPath, [](const RecordedRequest&) { return LoopbackReply::text(200, ""); });
}

std::vector<FakeCollectorService::Upload> FakeCollectorService::uploads() const
{
    std::vector<Upload> all;
    for (const RecordedRequest& request : m_fake.requestsTo(EventsPath))
    {
        Upload upload;
        upload.headerToken = request.header("X-Access-Token");
        upload.contentType = request.header("Content-Type");
        upload.contentEncoding = request.header("Content-Encoding");
        // The server library inflates a gzip body itself (and refuses one that
        // does not inflate), so the body is mostly the log already.
        std::string plain;
        upload.decoded = inflate(request.body, plain) ? decodeLog(plain, upload) : decodeLog(request.body, upload);
        all.push_back(upload);
    }
    return all;
}

bool FakeCollectorService::inflate(const std::string& compressed, std::string& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    out.clear();
    int result = Z_OK;
    char buffer[16384];
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = ::inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof(buffer) - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool FakeCollectorService::decodeLog(const std::string& bytes, Upload& upload)
{
    std::vector<Field> fields;
    if (!readFields(bytes, fields))
        return false;
    for (const Field& field : fields)
    {
        if (field.number == 1)
            upload.bodyToken = field.bytes;
        else if (field.number == 2)
        {
            UploadedEvent event;
            if (!decodeEvent(field.bytes, event))
                return false;
            upload.events.push_back(event);
        }
    }
    return true;
}

}
