#pragma once
// Stored bytes of the object model's scene classes, for tests and fuzz seeds:
// game objects, transforms and plain components, in the layout their binary
// read expects from a serialized file. References are local IDs of the same
// file (0 for none), so a test can write objects that contradict each other.

#include <cstdint>
#include <string>
#include <vector>

struct StoredComponentEntry
{
    int32_t classID = 0;
    int32_t localID = 0;
};

std::vector<uint8_t> StoredGameObjectData(const std::vector<StoredComponentEntry>& components,
                                          const std::string& name, bool active = true);
// Identity rotation and unit scale at the given local position.
std::vector<uint8_t> StoredTransformData(int32_t gameObject, const std::vector<int32_t>& children, int32_t father,
                                         float x = 0.0f, float y = 0.0f, float z = 0.0f);
// A component without fields of its own.
std::vector<uint8_t> StoredComponentData(int32_t gameObject);
