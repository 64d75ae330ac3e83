/*
 * Converts between a map of named values and JSON text, and reads and writes such text as whole
 * files. Conversion and file access are separate steps: a caller reads text and then parses it, or
 * formats a map and then writes the result. Parsing, reading and writing report failure by
 * returning false with a message in error.
 */
#include "Platform/UIKit/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "Platform/Files/AtomicFile.h"

namespace uikit
{
namespace
{
using Json = nlohmann::json;

// False when the JSON value is of a kind the stores do not hold.
bool ValueFromJson(const Json& json, PropertyValue& value)
{
    if (json.is_string())
        value = json.get<std::string>();
    else if (json.is_boolean())
        value = json.get<bool>();
    else if (json.is_number_unsigned())
    {
        const uint64_t number = json.get<uint64_t>();
        // The JSON library holds parsed non-negative integers as unsigned, and is_number_integer
        // is true for them too, so this branch has to come first. It refuses what int64_t cannot
        // hold: 9223372036854775808 is dropped rather than turned negative.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
        value = static_cast<int64_t>(number);
    }
    else if (json.is_number_integer())
        value = json.get<int64_t>();
    else if (json.is_number_float())
        value = json.get<double>();
    else if (json.is_array())
    {
        std::vector<std::string> texts;
        for (const Json& element : json)
        {
            // One element that is not a string refuses the whole array; an empty array is kept as
            // an empty list.
            if (!element.is_string())
                return false;
            texts.push_back(element.get<std::string>());
        }
        value = texts;
    }
    else
        return false;
    return true;
}
}  // namespace

bool ParsePropertyText(const std::string& text, PropertyMap& values, std::string& error,
                       std::vector<std::string>* warnings)
{
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = "not a JSON object of named values";
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
    {
        // Values are merged into the caller's map: a name already there is overwritten, names the
        // text lacks stay, and a refused value leaves the old one in place without failing the
        // parse.
        PropertyValue value;
        if (ValueFromJson(it.value(), value))
            values[it.key()] = value;
        else if (warnings != nullptr)
            warnings->push_back("\"" + it.key() + "\" holds a kind of value that is not kept");
    }
    return true;
}

std::string FormatPropertyText(const PropertyMap& values)
{
    Json root = Json::object();
    for (const auto& entry : values)
        root[entry.first] = std::visit([](const auto& held) { return Json(held); }, entry.second);
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool ReadPropertyFile(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // Checked before the resize, so an oversized file is turned away without memory being set
    // aside for it.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxPropertyFileSize)
    {
        error = "larger than " + std::to_string(kMaxPropertyFileSize) + " bytes";
        return false;
    }
    file.seekg(0, std::ios::beg);
    text.resize(static_cast<size_t>(size));
    // An empty file is read successfully as empty text, which ParsePropertyText then refuses.
    if (size > 0 && !file.read(text.data(), size))
    {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error)
{
    std::error_code ignored;
    const std::filesystem::path target(path);
    // A bare file name has no folder to create. An error here is dropped because the result of
    // ReplaceFile below decides the outcome and supplies the message.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ignored);
    // Readable by the user alone, as the stores have always been written.
    files::AtomicFileOptions options;
    options.mode = 0600;
    files::FileError failure;
    if (files::ReplaceFile(path, text, failure, options))
        return true;
    error = "cannot be written: " + files::SystemErrorText(failure.error);
    return false;
}
}  // namespace uikit
