#pragma once
// What an entry function binds and passes on: buffers with the bytes it
// reads, the textures and samplers it samples, vertex inputs by location, the
// members it passes between the stages, and its colour outputs.

#include <string>
#include <vector>

#include "Platform/Metal/Language/Ast.h"

namespace msl
{
struct EntryInterface
{
    struct BufferUse
    {
        int index = 0;
        uint32_t size = 0;
    };
    struct TextureUse
    {
        int index = 0;
        bool cube = false;
    };
    struct Member
    {
        std::string name;
        Type type;
    };
    Stage stage = Stage::None;
    std::vector<BufferUse> buffers;
    std::vector<TextureUse> textures;
    std::vector<int> samplers;
    // Vertex inputs: location and type.
    std::vector<std::pair<int, Type>> attributes;
    // Vertex outputs or fragment inputs, [[position]] and [[point_size]] excluded.
    std::vector<Member> varyings;
    std::vector<int> colorOutputs;
};

// The interface of a checked entry function.
EntryInterface DescribeEntry(const Module& module, int entryIndex);
}  // namespace msl
