#pragma once
// Prints a JSON value as text: members in key order, numbers as "%.16g",
// strings and keys escaped to printable ASCII with upper-case "\u" escapes of
// UTF-16 units. With `indent`, line breaks and one tab per level.

#include <cstdint>
#include <deque>
#include <string>

#include "Quillon/source/util/JSON.h"

namespace util {

class JSONWriter : public JSON::Visitor
{
public:
    struct Entry
    {
        int32_t type;  // 0 for the top level, else 4 (Array) or 5 (Object)
        bool first;    // nothing written at this level yet
    };

    explicit JSONWriter(bool indent);

    void visitNull(const std::string& key) override;
    void visitBool(const std::string& key, bool value) override;
    void visit(const std::string& key, double number, int64_t integer) override;
    void visitString(const std::string& key, const std::string& value) override;
    void beginObject(const std::string& key) override;
    void endObject() override;
    void beginArray(const std::string& key) override;
    void endArray() override;

    std::string getOutput() const { return m_output; }

private:
    void appendKey(const std::string& key);
    void appendString(const std::string& text);
    void appendLineBreak();
    void begin(const std::string& key, JSON::Type type, char bracket);
    void end(char bracket);

    std::deque<Entry> m_stack;
    std::string m_output;
    bool m_indent;
};

}
