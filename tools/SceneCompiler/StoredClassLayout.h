#pragma once
// What the compiler needs of a class to write its objects: the type tree that
// names its stored fields, and the stream of a default-constructed object that
// supplies every field a description leaves out.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/TypeTree.h"

struct StoredClassLayout
{
    int classID = -1;
    TypeTree tree;
    std::vector<uint8_t> defaults;
    // Fields that were renamed: (the name stored data may still use, the field's name), each as a
    // path below the object (see StoredObjectSource).
    std::vector<std::pair<std::string, std::string>> formerNames;
};

// False with a message for a class that is not registered or cannot be created.
bool DescribeStoredClass(int classID, StoredClassLayout& layout, std::string& message);
