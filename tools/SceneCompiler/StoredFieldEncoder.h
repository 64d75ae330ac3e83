#pragma once
// Writes an object's stored bytes from the fields a description gives by name.
// The class's type tree says which fields the stream holds, in which order and
// of which type; every field the description leaves out is copied from the
// stream of a default-constructed object of the class. Elements of a list that
// the description gives start from zero values (0, false, "", empty lists).
//
// Values by node kind: numbers take a JSON number, bool fields true/false, and
// UInt8 fields (how scripts store their bools) either; strings take a string;
// lists ("vector", "map", arrays) take a list, byte lists also a hexadecimal
// string; records take an object of their field names (or a list
// of the fields in order); references ("PPtr<...>") go through the resolver.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SceneDiagnostics;
class TypeTree;
struct SceneValue;

// Turns a reference written in a description into the stored pair
// (m_FileID, m_PathID) of the file being written.
class SceneReferenceResolver
{
public:
    virtual ~SceneReferenceResolver() = default;
    // False with a message when the value names nothing that can be referenced.
    virtual bool Resolve(const SceneValue& value, int32_t& fileID, int32_t& pathID, std::string& message) = 0;
};

struct StoredObjectSource
{
    const TypeTree* tree = nullptr;
    // The stream a default-constructed object of the class writes.
    const std::vector<uint8_t>* defaults = nullptr;
    // Fields a description may still give by an old name, as paths: (the record's path and the old
    // name, the record's path and the field's name), "m_Number" or "m_Colors.m_NormalColor".
    const std::vector<std::pair<std::string, std::string>>* formerNames = nullptr;
    // An object value of field names, or null for a default object.
    const SceneValue* fields = nullptr;
    // The line errors point at when the fields are not given.
    int line = 0;
    // "Transform 'Player'": names the object in messages.
    std::string objectName;
};

// False when a value does not fit its field (the error goes to diagnostics).
bool EncodeStoredFields(const StoredObjectSource& source, SceneReferenceResolver& references,
                        SceneDiagnostics& diagnostics, std::vector<uint8_t>& output);
