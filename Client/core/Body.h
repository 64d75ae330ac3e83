#pragma once
// Request bodies: each gives its bytes and the header lines they need.
// JSON, form and protobuf bodies keep copies of what they were made from; the
// gzip marker and the plain body refer to their source, which must outlive them.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/source/util/JSON.h"

namespace svc {

class Body
{
public:
    virtual ~Body();
    virtual std::set<std::string> getHeaders() const = 0;
    virtual std::string getContent() const = 0;
};

// "Content-type: application/json"; the compact JSON text.
class JsonBody : public Body
{
public:
    explicit JsonBody(const util::JSON& value);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    util::JSON m_value;
};

// "Content-type: application/x-www-form-urlencoded"; the pairs as a=1&b=x%20y.
class FormDataBody : public Body
{
public:
    explicit FormDataBody(const std::vector<std::pair<std::string, std::string>>& pairs);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

// "Content-Type: application/protobuf"; the serialised message unchanged.
class ProtoBufBody : public Body
{
public:
    explicit ProtoBufBody(const std::string& bytes);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    std::string m_bytes;
};

// Marks a body whose content already is gzip data: its lines plus
// "Content-Encoding: gzip", its content unchanged. Compresses nothing.
class CompressGzip : public Body
{
public:
    explicit CompressGzip(const Body& body);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    const Body& m_body;
};

// "Content-type: text/plain"; a copy of the referenced text.
class PlainBody : public Body
{
public:
    explicit PlainBody(const std::string& text);
    std::set<std::string> getHeaders() const override;
    std::string getContent() const override;

private:
    const std::string& m_text;
};

}
