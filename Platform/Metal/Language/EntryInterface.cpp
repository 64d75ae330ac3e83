#include "Platform/Metal/Language/EntryInterface.h"

#include "Platform/Metal/Language/StructLayout.h"

namespace msl
{
EntryInterface DescribeEntry(const Module& module, int entryIndex)
{
    EntryInterface entry;
    const Function& function = module.functions[static_cast<size_t>(entryIndex)];
    entry.stage = function.stage;
    const bool vertex = function.stage == Stage::Vertex;
    for (const Parameter& parameter : function.parameters)
    {
        switch (parameter.attribute.kind)
        {
        case Attribute::kBuffer:
            entry.buffers.push_back({parameter.attribute.index, LayoutOf(module, parameter.type).size});
            break;
        case Attribute::kTexture:
            entry.textures.push_back({parameter.attribute.index, parameter.type.base == BaseType::TextureCube});
            break;
        case Attribute::kSampler: entry.samplers.push_back(parameter.attribute.index); break;
        case Attribute::kStageIn:
            for (const StructMember& member : module.structs[static_cast<size_t>(parameter.type.structIndex)].members)
            {
                if (vertex)
                    entry.attributes.emplace_back(member.attribute.index, member.type);
                else if (member.attribute.kind != Attribute::kPosition)
                    entry.varyings.push_back({member.name, member.type});
            }
            break;
        default: break;
        }
    }
    if (function.returnType.base == BaseType::Struct)
        for (const StructMember& member : module.structs[static_cast<size_t>(function.returnType.structIndex)].members)
        {
            if (!vertex)
                entry.colorOutputs.push_back(member.attribute.index);
            else if (member.attribute.kind != Attribute::kPosition && member.attribute.kind != Attribute::kPointSize)
                entry.varyings.push_back({member.name, member.type});
        }
    return entry;
}
}  // namespace msl
