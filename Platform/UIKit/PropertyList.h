#pragma once
// Named values as the application's stores keep them (texts, whole numbers,
// numbers with a fraction, booleans, lists of texts), and their file form: one
// JSON object.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace uikit
{
typedef std::variant<std::string, int64_t, double, bool, std::vector<std::string>> PropertyValue;
typedef std::map<std::string, PropertyValue> PropertyMap;

// Files larger than this are taken as corrupt.
constexpr size_t kMaxPropertyFileSize = 16u << 20;

// False with the reason when the text is not a JSON object. Entries of another
// kind are left out and named in warnings (when given).
bool ParsePropertyText(const std::string& text, PropertyMap& values, std::string& error,
                       std::vector<std::string>* warnings);
std::string FormatPropertyText(const PropertyMap& values);

// The whole file, at most kMaxPropertyFileSize bytes; false with the reason.
bool ReadPropertyFile(const std::string& path, std::string& text, std::string& error);
// Writes a temporary file beside the path and renames it into place.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);
}  // namespace uikit
