#include "Client/storage/StorageJsonParser.h"

#include "Client/core/Exception.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const int32_t BadAnswerCode = -2;

[[noreturn]] void invalid()
{
    throw Exception("StorageJsonParser: Invalid JSON response.", BadAnswerCode);
}

// Runs the reader on the parsed body; JSON errors become svc::Exception code -2.
template <class Reader>
auto readAnswer(const std::string& body, Reader reader) -> decltype(reader(util::JSON()))
{
    try
    {
        util::JSON answer;
        answer.parse(body);
        return reader(answer);
    }
    catch (const util::JSON::JSONException& e)
    {
        throw Exception(e.what(), BadAnswerCode);
    }
}

const util::JSON& onlyElement(const util::JSON::Array& elements)
{
    if (elements.size() != 1)
        invalid();
    return elements.front();
}

std::string optionalEncoding(const util::JSON& state)
{
    return state.hasString("encoding") ? state.getString("encoding") : std::string();
}

}

std::string StorageJsonParser::parseHash(const std::string& body)
{
    return readAnswer(body, [](const util::JSON& answer) { return onlyElement(answer.getArray()).getString("hash"); });
}

std::string StorageJsonParser::parseEncoding(const std::string& body)
{
    return readAnswer(body, [](const util::JSON& answer) { return optionalEncoding(onlyElement(answer.getArray())); });
}

std::pair<std::string, std::string> StorageJsonParser::parseHashAndValue(const std::string& body)
{
    return readAnswer(body, [](const util::JSON& answer) {
        const util::JSON& state = onlyElement(answer.getArray());
        const std::string hash = state.getString("hash");
        return std::make_pair(hash, state.getString("value"));
    });
}

std::map<std::string, StorageJsonParser::StorageValueUploadMode> StorageJsonParser::parseAccountValues(
    const std::string& body)
{
    return readAnswer(body, [](const util::JSON& answer) {
        std::map<std::string, StorageValueUploadMode> values;
        for (const util::JSON& account : answer.getArray("result"))
        {
            const util::JSON& state = onlyElement(account.getArray("states"));
            StorageValueUploadMode value;
            value.encoding = optionalEncoding(state);
            value.value = state.getString("value");
            values.emplace(account.getString("accountId"), value);
        }
        return values;
    });
}

}
