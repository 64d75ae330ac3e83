/*
 * Walks a checked entry function's parameters, body and return struct to list what a pipeline has
 * to bind and match. A first pass over the statement tree marks the parameters that sampling calls
 * use, and the pass over the parameters then drops unmarked textures and samplers. Varyings come
 * from the return struct of a vertex function and from the stage-in struct of a fragment function,
 * so the two sides can be compared by name and type.
 */
#include "Platform/Metal/Language/EntryInterface.h"

#include "Platform/Metal/Language/StructLayout.h"

namespace msl
{
namespace
{
// The parameters (by index) that the function's sample calls read: a texture
// or sampler that is declared but never sampled is not read.
void CollectSampled(const Expr& expr, std::vector<bool>& sampled)
{
    // A method call holds the texture and the sampler as its first two arguments. The coordinates
    // follow and are reached only by the recursion below, which also finds samples nested inside
    // them.
    if (expr.kind == ExprKind::Method)
        for (size_t i = 0; i < 2 && i < expr.args.size(); ++i)
        {
            const Expr& resource = *expr.args[i];
            if (resource.kind == ExprKind::Name && resource.symbol == SymbolKind::Parameter && resource.symbolIndex >= 0 &&
                size_t(resource.symbolIndex) < sampled.size())
                sampled[size_t(resource.symbolIndex)] = true;
        }
    for (const auto& argument : expr.args)
        CollectSampled(*argument, sampled);
}

void CollectSampled(const Stmt& statement, std::vector<bool>& sampled)
{
    // A statement fills only the fields its kind needs, so each optional child is tested for null
    // before the walk goes down.
    for (const auto& inner : statement.body)
        CollectSampled(*inner, sampled);
    if (statement.expr)
        CollectSampled(*statement.expr, sampled);
    if (statement.thenBranch)
        CollectSampled(*statement.thenBranch, sampled);
    if (statement.elseBranch)
        CollectSampled(*statement.elseBranch, sampled);
    for (const Declarator& declarator : statement.declarators)
        if (declarator.init)
            CollectSampled(*declarator.init, sampled);
}
}  // namespace

EntryInterface DescribeEntry(const Module& module, int entryIndex)
{
    EntryInterface entry;
    const Function& function = module.functions[static_cast<size_t>(entryIndex)];
    entry.stage = function.stage;
    const bool vertex = function.stage == Stage::Vertex;
    // Indexed by parameter position, the same numbering as symbolIndex in a name expression.
    // Without a body the flags stay false and no texture or sampler is listed.
    std::vector<bool> sampled(function.parameters.size(), false);
    if (function.body)
        CollectSampled(*function.body, sampled);
    for (size_t p = 0; p < function.parameters.size(); ++p)
    {
        const Parameter& parameter = function.parameters[p];
        const bool read = sampled[p];
        switch (parameter.attribute.kind)
        {
        case Attribute::kBuffer:
            // Buffers are listed whether or not the body reads them, with the laid-out size of the
            // parameter's type.
            entry.buffers.push_back({parameter.attribute.index, LayoutOf(module, parameter.type).size});
            break;
        case Attribute::kTexture:
            if (read)
                entry.textures.push_back({parameter.attribute.index, parameter.type.base == BaseType::TextureCube});
            break;
        case Attribute::kSampler:
            if (read)
                entry.samplers.push_back(parameter.attribute.index);
            break;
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
            // A fragment function's members give colour output indices; a vertex function's give
            // varyings.
            if (!vertex)
                entry.colorOutputs.push_back(member.attribute.index);
            else if (member.attribute.kind != Attribute::kPosition && member.attribute.kind != Attribute::kPointSize)
                entry.varyings.push_back({member.name, member.type});
        }
    return entry;
}
}  // namespace msl
