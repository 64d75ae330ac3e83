/*
 * Supplies the content and header lines of the request bodies. The content is produced anew on
 * each call, either from a stored copy or, for CompressGzip and PlainBody, through a reference to
 * the caller's object.
 */
#include "Client/core/Body.h"

#include <numeric>

#include "Client/core/ValueText.h"

namespace svc {

Body::~Body() = default;

JsonBody::JsonBody(const util::JSON& value) : m_value(value) {}

std::set<std::string> JsonBody::getHeaders() const
{
    return {"Content-type: application/json"};
}

std::string JsonBody::getContent() const
{
    return m_value.toString(false);
}

FormDataBody::FormDataBody(const std::vector<std::pair<std::string, std::string>>& pairs) : m_pairs(pairs) {}

std::set<std::string> FormDataBody::getHeaders() const
{
    return {"Content-type: application/x-www-form-urlencoded"};
}

std::string FormDataBody::getContent() const
{
    // Folds the pairs in their given order, handing appendQueryPair the text so far; no pairs give
    // an empty string.
    return std::accumulate(m_pairs.begin(), m_pairs.end(), std::string(), appendQueryPair);
}

ProtoBufBody::ProtoBufBody(const std::string& bytes) : m_bytes(bytes) {}

std::set<std::string> ProtoBufBody::getHeaders() const
{
    return {"Content-Type: application/protobuf"};
}

std::string ProtoBufBody::getContent() const
{
    return m_bytes;
}

CompressGzip::CompressGzip(const Body& body) : m_body(body) {}

std::set<std::string> CompressGzip::getHeaders() const
{
    // Works on a copy of the wrapped body's set, so its own lines stay in place beside the
    // encoding.
    std::set<std::string> headers = m_body.getHeaders();
    headers.insert("Content-Encoding: gzip");
    return headers;
}

std::string CompressGzip::getContent() const
{
    return m_body.getContent();
}

PlainBody::PlainBody(const std::string& text) : m_text(text) {}

std::set<std::string> PlainBody::getHeaders() const
{
    return {"Content-type: text/plain"};
}

std::string PlainBody::getContent() const
{
    // Read at call time, so a change to the caller's text shows here.
    return m_text;
}

}
