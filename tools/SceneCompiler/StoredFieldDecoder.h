#pragma once
// The reverse of the field encoder: an object's stored bytes, read along its class's type tree,
// as a description's fields (numbers, strings, lists and records by field name), so that an
// object built in memory and written with its own transfer can enter a description. References
// become what the caller makes of their stored pair.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/SceneCompiler/SceneValue.h"

class TypeTree;

// (m_FileID, m_PathID) -> the description's value for the reference; false to refuse it.
typedef std::function<bool(int32_t fileID, int32_t pathID, SceneValue& value)> StoredReferenceDecoder;

// The fields of the root record; false with a message when the bytes do not follow the tree.
bool DecodeStoredFields(const TypeTree& tree, const std::vector<uint8_t>& bytes, const StoredReferenceDecoder& references,
                        int line, SceneValue& fields, std::string& error);
