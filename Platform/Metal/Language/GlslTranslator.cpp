/*
 * Turns one entry function of a checked module, with the module's plain functions, into the source
 * of a GLSL ES 3.00 shader and a description of what that shader binds. Function bodies are
 * written first, into a stream of their own, because sampling calls in them register the combined
 * samplers that the interface must declare above them. Struct declarations, the interface, the
 * bodies and a generated main are then joined in that order. The entry function itself becomes
 * xlt_main, and main copies stage inputs into its argument and its result to the stage outputs.
 * Expressions are built bottom up as text, with casts written out wherever GLSL types differ.
 */
#include "Platform/Metal/Language/GlslTranslator.h"

#include <sstream>

#include "Platform/Metal/Language/StructLayout.h"

namespace msl
{
namespace
{
// Program names never meet GLSL's: every one gets the prefix "mtl" and each
// underscore becomes "_0", so no name starts with "gl_" or holds "__".
std::string Mangle(const std::string& name)
{
    // For example, "a_b" becomes "mtla_0b" and "a__b" becomes "mtla_0_0b". Since a "0" follows
    // every underscore of the input, two different names can't give the same result. The generated
    // names that start with "xlt_" or "xlv" stay apart from these too.
    std::string mangled = "mtl";
    for (char c : name)
    {
        mangled += c;
        if (c == '_')
            mangled += '0';
    }
    return mangled;
}

const char* GlslScalarName(BaseType base)
{
    // Half shares the default case with float. The 16-bit integers widen to 32 bits here, so this
    // mapping has to agree with GlslBase, which decides when a cast may be left out.
    switch (base)
    {
    case BaseType::Bool: return "bool";
    case BaseType::Int:
    case BaseType::Short: return "int";
    case BaseType::UInt:
    case BaseType::UShort: return "uint";
    default: return "float";
    }
}

const char* GlslVectorPrefix(BaseType base)
{
    switch (base)
    {
    case BaseType::Bool: return "bvec";
    case BaseType::Int:
    case BaseType::Short: return "ivec";
    case BaseType::UInt:
    case BaseType::UShort: return "uvec";
    default: return "vec";
    }
}

// The GLSL spelling of a value as GLSL holds it (half as float, short as int).
BaseType GlslBase(BaseType base)
{
    switch (base)
    {
    case BaseType::Half: return BaseType::Float;
    case BaseType::Short: return BaseType::Int;
    case BaseType::UShort: return BaseType::UInt;
    default: return base;
    }
}

bool SameInGlsl(const Type& a, const Type& b)
{
    // Structs match only when they are the same type. Other types match when base and shape agree
    // after widening, so half3 and float3 count as equal and need no cast, while int3 and float3
    // do not.
    if (a.base == BaseType::Struct || b.base == BaseType::Struct)
        return a == b;
    return GlslBase(a.base) == GlslBase(b.base) && a.rows == b.rows && a.columns == b.columns;
}

// Indexed by position to pick a word of a uvec4, and cut to its first letters when a vector is
// shortened.
const char kComponents[] = "xyzw";

// Holds references to the module, the shader and the error, which must outlive it. The constructor
// looks up the entry function at once, so the index must be in range before an object is made.
class Translator
{
public:
    Translator(const Module& module, int entryIndex, GlslShader& shader, Diagnostic& error)
        : m_Module(module), m_Entry(module.functions[static_cast<size_t>(entryIndex)]), m_EntryIndex(entryIndex),
          m_Shader(shader), m_Error(error)
    {
    }

    bool Run()
    {
        // Start from an empty description, because the steps below append to its lists and the
        // sampler lookup searches what is already there.
        m_Shader = GlslShader();
        m_Shader.stage = m_Entry.stage;
        if (m_Entry.stage == Stage::None || !m_Entry.body)
            return Fail(m_Entry.line, m_Entry.column, "'" + m_Entry.name + "' is not a vertex or fragment function");
        // Kept apart from the final text: emitting the bodies fills m_Shader.samplers, and those
        // uniforms must be declared before the bodies that use them.
        std::ostringstream functions;
        for (size_t i = 0; i < m_Module.functions.size(); ++i)
        {
            // Entry functions other than the chosen one are left out. Plain functions are all
            // kept, in module order, whether or not the entry function calls them.
            const Function& function = m_Module.functions[i];
            if (function.stage != Stage::None && static_cast<int>(i) != m_EntryIndex)
                continue;
            // Must be set before the body is emitted: parameter lookups and the cast on a return
            // value go through this pointer.
            m_Function = &function;
            if (!EmitFunction(function, static_cast<int>(i) == m_EntryIndex, functions))
                return false;
        }
        std::ostringstream out;
        // The version directive has to come first in the source. The float precision must be
        // stated because GLSL ES gives fragment shaders no default for it.
        out << "#version 300 es\nprecision highp float;\nprecision highp int;\n";
        // Structs come before the interface and the functions, since both the function signatures
        // and the locals in main name them.
        for (const StructDecl& decl : m_Module.structs)
        {
            out << "struct " << Mangle(decl.name) << " {\n";
            for (const StructMember& member : decl.members)
                out << "\t" << TypeText(member.type) << " " << Mangle(member.name) << ";\n";
            out << "};\n";
        }
        if (!EmitInterface(out))
            return false;
        out << functions.str();
        EmitMain(out);
        m_Shader.source = out.str();
        return true;
    }

private:
    // Returns false so that a caller can record the error and leave in one statement.
    bool Fail(int line, int column, const std::string& message)
    {
        m_Error.line = line;
        m_Error.column = column;
        m_Error.message = message;
        return false;
    }

    // Gives the GLSL name for a type. A matrix puts columns before rows, so four columns of three
    // rows give "mat4x3", and a square one takes the short form, such as "mat3". Structs are
    // handled first, since their name comes from the module and not from base, rows and columns.
    std::string TypeText(const Type& type) const
    {
        if (type.base == BaseType::Struct)
            return Mangle(m_Module.structs[static_cast<size_t>(type.structIndex)].name);
        if (type.IsVoid())
            return "void";
        if (type.IsMatrix())
        {
            if (type.columns == type.rows)
                return "mat" + std::to_string(type.columns);
            return "mat" + std::to_string(type.columns) + "x" + std::to_string(type.rows);
        }
        if (type.IsVector())
            return GlslVectorPrefix(type.base) + std::to_string(type.rows);
        return GlslScalarName(type.base);
    }

    // GLSL ES has no implicit conversions, so a change of type is written as a constructor call:
    // an int "mtli" used as a float becomes "float(mtli)". The text comes back unchanged when both
    // types look alike in GLSL, as with half and float, or when either one is not a value type.
    std::string Convert(const std::string& text, const Type& from, const Type& to) const
    {
        if (SameInGlsl(from, to) || !from.IsValue() || !to.IsValue())
            return text;
        return TypeText(to) + "(" + text + ")";
    }

    const StructDecl& StructOf(const Type& type) const
    {
        return m_Module.structs[static_cast<size_t>(type.structIndex)];
    }

    // Null when the entry function takes no stage-in parameter; xlt_main then has an empty
    // parameter list, and main must call it without an argument.
    const StructDecl* StageInStruct() const
    {
        for (const Parameter& parameter : m_Entry.parameters)
            if (parameter.attribute.kind == Attribute::kStageIn)
                return &StructOf(parameter.type);
        return nullptr;
    }

    // The name differs by stage because uniforms of a linked program share one namespace, and
    // buffer 1 of the vertex function need not be buffer 1 of the fragment function. It gives
    // "xlt_vbuf1" for the one and "xlt_fbuf1" for the other.
    std::string BlockArray(int bufferIndex) const
    {
        return std::string(m_Entry.stage == Stage::Vertex ? "xlt_vbuf" : "xlt_fbuf") + std::to_string(bufferIndex);
    }

    // The GLSL uniforms and stage inputs and outputs.
    bool EmitInterface(std::ostringstream& out)
    {
        for (const Parameter& parameter : m_Entry.parameters)
        {
            if (parameter.attribute.kind != Attribute::kBuffer)
                continue;
            GlslUniformBlock block;
            block.bufferIndex = parameter.attribute.index;
            block.size = LayoutOf(m_Module, parameter.type).size;
            // Rounds the byte size up to whole 16-byte vectors: 20 bytes give (20 + 15) / 16 = 2.
            // An empty buffer type gives 0, and the plain form then declares one element, because
            // GLSL has no arrays of length zero.
            const uint32_t words = (block.size + 15) / 16;
            block.plain = words <= kMaxPlainUniformWords;
            if (block.plain)
            {
                block.blockName = BlockArray(block.bufferIndex);
                out << "uniform highp uvec4 " << block.blockName << "[" << (words == 0 ? 1 : words) << "];\n";
            }
            else
            {
                // The block has no instance name, so its array is visible at global scope under
                // the same name as the plain form. Loads can therefore ignore which form was
                // chosen. Only the block's own name takes the "_block" suffix.
                block.blockName = BlockArray(block.bufferIndex) + "_block";
                out << "layout(std140) uniform " << block.blockName << " { highp uvec4 " << BlockArray(block.bufferIndex)
                    << "[" << words << "]; };\n";
            }
            m_Shader.blocks.push_back(block);
        }
        // This list is complete only because the function bodies have already been emitted.
        for (const GlslSampler& sampler : m_Shader.samplers)
            out << "uniform highp " << (sampler.cube ? "samplerCube " : "sampler2D ") << sampler.uniformName << ";\n";
        const bool vertex = m_Entry.stage == Stage::Vertex;
        if (const StructDecl* input = StageInStruct())
        {
            for (const StructMember& member : input->members)
            {
                if (vertex)
                {
                    // The location in the GLSL text and the one recorded in the shader description
                    // both come from the member's attribute index, so the two can't drift apart.
                    out << "layout(location = " << member.attribute.index << ") in " << TypeText(member.type)
                        << " xlt_attr" << member.attribute.index << ";\n";
                    m_Shader.inputs.push_back(GlslVertexInput{member.attribute.index, member.type});
                }
                else if (member.attribute.kind == Attribute::kPosition)
                    m_Shader.readsFragCoord = true;
                else
                {
                    // GLSL ES requires integer varyings to be flat, and the vertex outputs below
                    // follow the same rule. The name depends on the member's name alone, so a
                    // vertex output and a fragment input link when their members are named alike.
                    out << (member.type.IsInteger() ? "flat in " : "in ") << TypeText(member.type) << " xlv"
                        << Mangle(member.name) << ";\n";
                    m_Shader.varyings.push_back(GlslVarying{member.name, member.type});
                }
            }
        }
        // The entry function must return a struct, since structIndex is used here without a test.
        for (const StructMember& member : StructOf(m_Entry.returnType).members)
        {
            if (vertex)
            {
                if (member.attribute.kind == Attribute::kPosition || member.attribute.kind == Attribute::kPointSize)
                    continue;
                out << (member.type.IsInteger() ? "flat out " : "out ") << TypeText(member.type) << " xlv"
                    << Mangle(member.name) << ";\n";
                m_Shader.varyings.push_back(GlslVarying{member.name, member.type});
            }
            else
            {
                Type color = member.type;
                color.base = GlslBase(color.base);
                out << "layout(location = " << member.attribute.index << ") out " << TypeText(color) << " xlt_color"
                    << member.attribute.index << ";\n";
                m_Shader.colorOutputs.push_back(member.attribute.index);
            }
        }
        return true;
    }

    // Writes the real main around xlt_main. It relies on the names that EmitInterface declared, so
    // the branches on stage and attribute in both methods have to stay in step.
    void EmitMain(std::ostringstream& out)
    {
        const bool vertex = m_Entry.stage == Stage::Vertex;
        const StructDecl* input = StageInStruct();
        out << "void main()\n{\n";
        if (input != nullptr)
        {
            out << "\t" << Mangle(input->name) << " xlt_in;\n";
            // The struct is filled member by member, because its fields come from separate GLSL
            // inputs and the position comes from the built-in gl_FragCoord, which has no
            // declaration.
            for (const StructMember& member : input->members)
            {
                out << "\txlt_in." << Mangle(member.name) << " = ";
                if (vertex)
                    out << "xlt_attr" << member.attribute.index;
                else if (member.attribute.kind == Attribute::kPosition)
                    out << "gl_FragCoord";
                else
                    out << "xlv" << Mangle(member.name);
                out << ";\n";
            }
        }
        const StructDecl& output = StructOf(m_Entry.returnType);
        out << "\t" << Mangle(output.name) << " xlt_out = xlt_main(" << (input != nullptr ? "xlt_in" : "") << ");\n";
        for (const StructMember& member : output.members)
        {
            // Metal's clip depth runs from 0 to w and GL's from -w to w, hence 2z - w: with w = 2,
            // depths 0, 1 and 2 become -2, 0 and 2. Changing the sign of y mirrors the image
            // vertically and with it reverses the winding of triangles, which any culling state
            // has to take into account. Both steps leave w alone, so their order doesn't matter.
            const std::string value = "xlt_out." + Mangle(member.name);
            if (!vertex)
                out << "\txlt_color" << member.attribute.index << " = " << value << ";\n";
            else if (member.attribute.kind == Attribute::kPosition)
                out << "\tgl_Position = " << value << ";\n"
                    << "\tgl_Position.y = -gl_Position.y;\n"
                    << "\tgl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
            else if (member.attribute.kind == Attribute::kPointSize)
                out << "\tgl_PointSize = " << value << ";\n";
            else
                out << "\txlv" << Mangle(member.name) << " = " << value << ";\n";
        }
        out << "}\n";
    }

    // Writes a signature and then the body. The entry function is renamed to xlt_main, which sets
    // it apart from the mangled names and leaves "main" to the generated wrapper.
    bool EmitFunction(const Function& function, bool entry, std::ostringstream& out)
    {
        out << TypeText(function.returnType) << " " << (entry ? std::string("xlt_main") : Mangle(function.name))
            << "(";
        bool first = true;
        for (const Parameter& parameter : function.parameters)
        {
            // Buffers, textures and samplers of the entry function are global uniforms in GLSL, so
            // they vanish from the signature. Uses of them in the body are rewritten into loads
            // and sampler names.
            if (entry && parameter.attribute.kind != Attribute::kStageIn)
                continue;
            out << (first ? "" : ", ") << TypeText(parameter.type) << " " << Mangle(parameter.name);
            first = false;
        }
        out << ")";
        // A declaration without a body stays a prototype, which lets functions call one that is
        // defined further down.
        if (!function.body)
        {
            out << ";\n";
            return true;
        }
        out << "\n";
        if (!EmitStatement(*function.body, 0, out))
            return false;
        return true;
    }

    static void Indent(int depth, std::ostringstream& out)
    {
        for (int i = 0; i < depth; ++i)
            out << '\t';
    }

    // Writes one statement with its indentation, and stops at the first expression that can't be
    // translated. The output may then hold half a statement, which does no harm because Run drops
    // the whole stream on failure.
    bool EmitStatement(const Stmt& statement, int depth, std::ostringstream& out)
    {
        switch (statement.kind)
        {
        case StmtKind::Block:
            Indent(depth, out);
            out << "{\n";
            for (const auto& inner : statement.body)
                if (!EmitStatement(*inner, depth + 1, out))
                    return false;
            Indent(depth, out);
            out << "}\n";
            return true;
        case StmtKind::Declaration:
        {
            Indent(depth, out);
            out << TypeText(statement.declarationType) << " ";
            for (size_t i = 0; i < statement.declarators.size(); ++i)
            {
                // Each initializer is cast to the type shared by the whole declaration. A float
                // declared with the int literal 1 is written as "float mtla = float(1)".
                const Declarator& declarator = statement.declarators[i];
                out << (i > 0 ? ", " : "") << Mangle(declarator.name);
                if (declarator.init)
                {
                    std::string value;
                    if (!EmitExpr(*declarator.init, value))
                        return false;
                    out << " = " << Convert(value, declarator.init->type, statement.declarationType);
                }
            }
            out << ";\n";
            return true;
        }
        case StmtKind::Expression:
        {
            // A cast to void only marks a value as used.
            if (statement.expr->kind == ExprKind::VoidCast)
                return true;
            std::string text;
            if (!EmitExpr(*statement.expr, text, true))
                return false;
            Indent(depth, out);
            out << text << ";\n";
            return true;
        }
        case StmtKind::If:
        {
            std::string condition;
            if (!EmitExpr(*statement.expr, condition))
                return false;
            Indent(depth, out);
            // GLSL accepts nothing but a bool as a condition, so an int condition "mtln" becomes
            // "bool(mtln)".
            out << "if (" << Convert(condition, statement.expr->type, Type::Scalar(BaseType::Bool)) << ")\n";
            if (!EmitBranch(*statement.thenBranch, depth, out))
                return false;
            if (statement.elseBranch)
            {
                Indent(depth, out);
                out << "else\n";
                if (!EmitBranch(*statement.elseBranch, depth, out))
                    return false;
            }
            return true;
        }
        case StmtKind::Return:
            Indent(depth, out);
            if (!statement.expr)
            {
                out << "return;\n";
                return true;
            }
            {
                // The cast targets the return type of the function being emitted, not that of the
                // entry function, which is why m_Function has to be current.
                std::string value;
                if (!EmitExpr(*statement.expr, value))
                    return false;
                out << "return " << Convert(value, statement.expr->type, m_Function->returnType) << ";\n";
            }
            return true;
        case StmtKind::Discard:
            Indent(depth, out);
            out << "discard;\n";
            return true;
        case StmtKind::Empty: return true;
        }
        return true;
    }

    bool EmitBranch(const Stmt& branch, int depth, std::ostringstream& out)
    {
        // A single statement gets braces of its own. Some statements produce no text at all, such
        // as an empty one or a cast to void, and without braces the "if" would then take hold of
        // whatever comes next. The braces also keep a nested "if" from claiming the outer "else".
        if (branch.kind == StmtKind::Block)
            return EmitStatement(branch, depth, out);
        Indent(depth, out);
        out << "{\n";
        if (!EmitStatement(branch, depth + 1, out))
            return false;
        Indent(depth, out);
        out << "}\n";
        return true;
    }

    // Resolves a plain parameter name against the function being emitted, and gives null for every
    // other expression. Callers use this to tell buffer, texture and sampler parameters from
    // ordinary values.
    const Parameter* ParameterOf(const Expr& expr) const
    {
        if (expr.kind != ExprKind::Name || expr.symbol != SymbolKind::Parameter)
            return nullptr;
        return &m_Function->parameters[static_cast<size_t>(expr.symbolIndex)];
    }

    static std::string Word(const std::string& array, uint32_t offset)
    {
        // Two divisions lead from a byte offset to a component: offset 20 is word 5, which is
        // component 1 of vector 1, written "[1].y". The remainder of offset / 4 is dropped, so
        // types smaller than a word must pick out their own bits.
        const uint32_t word = offset / 4;
        return array + "[" + std::to_string(word / 4) + "]." + kComponents[word % 4];
    }

    // A value of the type read from the buffer's words at the byte offset.
    bool Load(const Type& type, uint32_t offset, const std::string& array, const Expr& at, std::string& text)
    {
        // A matrix is read column by column through the same function, each column one laid-out
        // column size after the last. That step includes any padding, so it can be larger than the
        // bytes the components fill.
        if (type.IsMatrix())
        {
            const Type column = type.Column();
            const uint32_t stride = LayoutOf(m_Module, column).size;
            text = TypeText(type) + "(";
            for (int c = 0; c < type.columns; ++c)
            {
                std::string part;
                if (!Load(column, offset + stride * static_cast<uint32_t>(c), array, at, part))
                    return false;
                text += (c > 0 ? ", " : "") + part;
            }
            text += ")";
            return true;
        }
        const uint32_t word = offset / 4;
        const int n = type.rows;
        switch (type.base)
        {
        case BaseType::Float:
        case BaseType::Int:
        case BaseType::UInt:
        {
            // The components are taken from a single uvec4, so a vector must not cross a 16-byte
            // boundary. A float2 at offset 8 starts at word 2 and gives "[0].zw", and a float3 at
            // offset 16 gives "[1].xyz".
            std::string words = array + "[" + std::to_string(word / 4) + "].";
            for (int i = 0; i < n; ++i)
                words += kComponents[(word % 4) + static_cast<uint32_t>(i)];
            // The words are raw bits. Floats need uintBitsToFloat, since a constructor would
            // convert the number instead, while the constructor from uint to int keeps the bit
            // pattern.
            if (type.base == BaseType::Float)
                text = "uintBitsToFloat(" + words + ")";
            else if (type.base == BaseType::Int)
                text = TypeText(type) + "(" + words + ")";
            else
                text = words;
            return true;
        }
        case BaseType::Half:
        {
            // A word holds two halves, and unpackHalf2x16 returns the low 16 bits as x. A half at
            // offset 6 is therefore the y of word 1. Three and four components need two words, and
            // for three the last half is read and then cut off by the swizzle.
            if (n == 1)
                text = std::string("unpackHalf2x16(") + Word(array, offset) + ")." + ((offset % 4) == 0 ? "x" : "y");
            else if (n == 2)
                text = "unpackHalf2x16(" + Word(array, offset) + ")";
            else
            {
                text = "vec4(unpackHalf2x16(" + Word(array, offset) + "), unpackHalf2x16(" + Word(array, offset + 4) +
                       "))";
                if (n == 3)
                    text += ".xyz";
            }
            return true;
        }
        case BaseType::Bool:
        case BaseType::Short:
        case BaseType::UShort:
        {
            if (n != 1)
                return Fail(at.line, at.column, "vectors of " + TypeName(type.Element()) + " in buffers are not supported");
            // The shift is the position of the value within its little-endian word: a bool at
            // offset 5 sits in word 1 at shift 8, and the mask keeps just its byte.
            const uint32_t shift = (offset % 4) * 8;
            const std::string source = Word(array, offset);
            // A short needs its sign extended. It is first moved to the top of the word, by 16 at
            // offset 0 and by 0 at offset 2, and the right shift on an int then copies the sign
            // bit downwards.
            if (type.base == BaseType::Bool)
                text = "(((" + source + " >> " + std::to_string(shift) + "u) & 255u) != 0u)";
            else if (type.base == BaseType::UShort)
                text = "((" + source + " >> " + std::to_string(shift) + "u) & 65535u)";
            else
                text = "(int(" + source + " << " + std::to_string(16 - shift) + "u) >> 16)";
            return true;
        }
        default: return Fail(at.line, at.column, "this member type cannot be read from a buffer");
        }
    }

    // Metal pairs a texture with a sampler at each call, while GLSL ES 3.00 binds them as one
    // object, so every pair in use becomes a uniform. Texture 0 with sampler 1 gives
    // "xlt_tex0_smp1". The name doubles as the key that stops a repeated pair from being declared
    // twice, and one texture used with two samplers yields two uniforms.
    std::string SamplerUniform(const Parameter& texture, const Parameter& sampler)
    {
        const int t = texture.attribute.index;
        const int s = sampler.attribute.index;
        const std::string name = "xlt_tex" + std::to_string(t) + "_smp" + std::to_string(s);
        for (const GlslSampler& existing : m_Shader.samplers)
            if (existing.uniformName == name)
                return name;
        m_Shader.samplers.push_back(GlslSampler{name, t, s, texture.type.base == BaseType::TextureCube});
        return name;
    }

    // GLSL's operands for an arithmetic or comparison operator: integer
    // operands meet floating ones as floats, and int meets uint as uint.
    void Balance(const Expr& left, std::string& a, const Expr& right, std::string& b) const
    {
        // Compares the bases after widening, so half with float or short with int passes through
        // without a cast.
        const BaseType la = GlslBase(left.type.base);
        const BaseType lb = GlslBase(right.type.base);
        if (la == lb)
            return;
        BaseType target = BaseType::Float;
        if (la != BaseType::Float && lb != BaseType::Float)
            target = BaseType::UInt;
        if (la != target)
        {
            // Only the base changes and the shape stays. In int3 * float the left side becomes
            // "vec3(...)" and the right side remains a scalar, which GLSL allows.
            Type to = left.type;
            to.base = target;
            a = Convert(a, left.type, to);
        }
        if (lb != target)
        {
            Type to = right.type;
            to.base = target;
            b = Convert(b, right.type, to);
        }
    }

    static std::string FloatLiteral(std::string text)
    {
        // Drops the suffix and makes sure the text still reads as a float: "1.5h" becomes "1.5"
        // and "2f" becomes "2.0", since a bare "2" would be an int. "1e3" has an exponent and
        // needs no point.
        if (!text.empty() && (text.back() == 'f' || text.back() == 'h'))
            text.pop_back();
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
        return text;
    }

    // Collects the texts in argument order without casting them, because the target type depends
    // on the kind of call and is known only to the caller.
    bool EmitArgs(const Expr& expr, size_t first, std::vector<std::string>& texts)
    {
        for (size_t i = first; i < expr.args.size(); ++i)
        {
            std::string text;
            if (!EmitExpr(*expr.args[i], text))
                return false;
            texts.push_back(text);
        }
        return true;
    }

    bool EmitBuiltin(const Expr& expr, std::string& text)
    {
        std::vector<std::string> args;
        if (!EmitArgs(expr, 0, args))
            return false;
        // Integer arguments are cast to floats of the same shape, so that an int literal can stand
        // beside float arguments.
        for (size_t i = 0; i < args.size(); ++i)
        {
            const Type& type = expr.args[i]->type;
            if (!type.IsFloating())
            {
                Type to = type;
                to.base = BaseType::Float;
                args[i] = Convert(args[i], type, to);
            }
        }
        // These three names don't exist in GLSL and are spelled out; other built-ins keep their
        // name. The remainder uses trunc so that it takes the sign of the first argument: for -5.5
        // and 2 it is -5.5 - 2 * -2 = -1.5, whereas GLSL's mod rounds down and would give 0.5.
        const std::string& name = expr.text;
        if (name == "saturate")
            text = "clamp(" + args[0] + ", 0.0, 1.0)";
        else if (name == "rsqrt")
            text = "inversesqrt(" + args[0] + ")";
        else if (name == "fmod")
            text = "(" + args[0] + " - " + args[1] + " * trunc(" + args[0] + " / " + args[1] + "))";
        else
        {
            text = name + "(";
            for (size_t i = 0; i < args.size(); ++i)
                text += (i > 0 ? ", " : "") + args[i];
            text += ")";
        }
        return true;
    }

    // Sends each kind of expression to its own emitter. Operators come back in parentheses, so a
    // caller can embed the text without thinking about precedence. The statement flag matters to
    // assignments alone.
    bool EmitExpr(const Expr& expr, std::string& text, bool statement = false)
    {
        switch (expr.kind)
        {
        case ExprKind::IntLiteral:
        case ExprKind::BoolLiteral: text = expr.text; return true;
        case ExprKind::FloatLiteral: text = FloatLiteral(expr.text); return true;
        case ExprKind::Name: text = Mangle(expr.text); return true;
        case ExprKind::Member: return EmitMemberAccess(expr, text);
        case ExprKind::Index: return EmitIndex(expr, text);
        case ExprKind::Call: return EmitCall(expr, text);
        case ExprKind::Construct: return EmitConstruct(expr, text);
        case ExprKind::Method: return EmitTextureSample(expr, text);
        case ExprKind::Unary: return EmitUnary(expr, text);
        case ExprKind::Binary: return EmitBinary(expr, text);
        case ExprKind::Assign: return EmitAssign(expr, text, statement);
        case ExprKind::Ternary: return EmitTernary(expr, text);
        case ExprKind::VoidCast:
            return Fail(expr.line, expr.column, "a cast to void can only stand as a statement");
        }
        return Fail(expr.line, expr.column, "expression not supported");
    }

    bool EmitMemberAccess(const Expr& expr, std::string& text)
    {
        const Expr& object = *expr.args[0];
        // A buffer parameter has no GLSL variable behind it, so a member read turns straight into
        // a load at that member's offset. The offsets share the order of the struct's members,
        // which is why one index serves both. This test must come before the object is emitted as
        // a name.
        if (const Parameter* buffer = ParameterOf(object); buffer != nullptr &&
                                                            buffer->attribute.kind == Attribute::kBuffer)
        {
            const StructDecl& decl = StructOf(buffer->type);
            const std::vector<uint32_t> offsets = MemberOffsets(m_Module, buffer->type.structIndex);
            for (size_t i = 0; i < decl.members.size(); ++i)
                if (decl.members[i].name == expr.text)
                    return Load(decl.members[i].type, offsets[i], BlockArray(buffer->attribute.index), expr, text);
            return Fail(expr.line, expr.column, "no member named '" + expr.text + "'");
        }
        std::string base;
        if (!EmitExpr(object, base))
            return false;
        // Struct members were declared under mangled names, but a swizzle belongs to GLSL and must
        // stay as written: "c.rgb" becomes "mtlc.rgb".
        if (object.type.base == BaseType::Struct)
            text = base + "." + Mangle(expr.text);
        else
            text = base + "." + expr.text;
        return true;
    }

    bool EmitIndex(const Expr& expr, std::string& text)
    {
        std::string base, index;
        if (!EmitExpr(*expr.args[0], base) || !EmitExpr(*expr.args[1], index))
            return false;
        text = base + "[" + index + "]";
        return true;
    }

    bool EmitCall(const Expr& expr, std::string& text)
    {
        // Built-ins have to leave first, because the lines below take symbolIndex as the position
        // of a function in the module.
        if (expr.builtinCall)
            return EmitBuiltin(expr, text);
        const Function& callee = m_Module.functions[static_cast<size_t>(expr.symbolIndex)];
        std::vector<std::string> args;
        if (!EmitArgs(expr, 0, args))
            return false;
        text = Mangle(callee.name) + "(";
        // Arguments are cast to the callee's parameter types, since GLSL would not find a match
        // for an int passed as a float.
        for (size_t i = 0; i < args.size(); ++i)
            text += (i > 0 ? ", " : "") + Convert(args[i], expr.args[i]->type, callee.parameters[i].type);
        text += ")";
        return true;
    }

    bool EmitConstruct(const Expr& expr, std::string& text)
    {
        std::vector<std::string> args;
        if (!EmitArgs(expr, 0, args))
            return false;
        // The arguments need no casts here, as GLSL constructors convert their components
        // themselves. For a float4 "v", float2(v) is written as "vec2((mtlv).xy)".
        const Type& type = expr.constructType;
        // A longer vector shrinks to its first components.
        if (args.size() == 1 && expr.args[0]->type.IsVector() && type.IsVector() &&
            expr.args[0]->type.rows > type.rows)
            args[0] = "(" + args[0] + ")." + std::string(kComponents, type.rows);
        text = TypeText(type) + "(";
        for (size_t i = 0; i < args.size(); ++i)
            text += (i > 0 ? ", " : "") + args[i];
        text += ")";
        return true;
    }

    bool EmitTextureSample(const Expr& expr, std::string& text)
    {
        // The first two arguments must name parameters of the current function, because both
        // pointers are used without a test. Their attribute indices choose the uniform, and asking
        // for its name registers the pair for declaration.
        const Parameter* texture = ParameterOf(*expr.args[0]);
        const Parameter* sampler = ParameterOf(*expr.args[1]);
        std::string coordinates;
        if (!EmitExpr(*expr.args[2], coordinates))
            return false;
        text = "texture(" + SamplerUniform(*texture, *sampler) + ", " + coordinates + ")";
        return true;
    }

    bool EmitUnary(const Expr& expr, std::string& text)
    {
        std::string operand;
        if (!EmitExpr(*expr.args[0], operand))
            return false;
        // The parentheses also keep nested signs apart: -(-x) gives "(-(-mtlx))" and not a
        // decrement.
        text = "(" + expr.text + operand + ")";
        return true;
    }

    bool EmitBinary(const Expr& expr, std::string& text)
    {
        std::string a, b;
        if (!EmitExpr(*expr.args[0], a) || !EmitExpr(*expr.args[1], b))
            return false;
        // Logical operators work on bools, so the numeric balancing is skipped for them.
        if (expr.text != "&&" && expr.text != "||")
            Balance(*expr.args[0], a, *expr.args[1], b);
        text = "(" + a + " " + expr.text + " " + b + ")";
        return true;
    }

    bool EmitAssign(const Expr& expr, std::string& text, bool statement)
    {
        const Expr& target = *expr.args[0];
        const Expr& value = *expr.args[1];
        std::string a, b;
        if (!EmitExpr(target, a) || !EmitExpr(value, b))
            return false;
        if (expr.text == "=")
            b = Convert(b, value.type, target.type);
        else
        {
            // A compound assignment takes over the target's base but keeps the value's shape, so a
            // float3 multiplied by the int 2 becomes "mtlv *= float(2)". Casting to the full
            // target type would change the meaning with a matrix, where a scalar fills only the
            // diagonal.
            Type to = value.type;
            to.base = target.type.base;
            b = Convert(b, value.type, to);
        }
        text = a + " " + expr.text + " " + b;
        // Inside a larger expression the assignment needs parentheses because it binds so weakly;
        // as a statement it can do without them.
        if (!statement)
            text = "(" + text + ")";
        return true;
    }

    bool EmitTernary(const Expr& expr, std::string& text)
    {
        std::string c, a, b;
        if (!EmitExpr(*expr.args[0], c) || !EmitExpr(*expr.args[1], a) || !EmitExpr(*expr.args[2], b))
            return false;
        // Both branches are cast to the type of the whole expression, since GLSL wants them to be
        // identical.
        text = "(" + c + " ? " + Convert(a, expr.args[1]->type, expr.type) + " : " +
               Convert(b, expr.args[2]->type, expr.type) + ")";
        return true;
    }

    const Module& m_Module;
    const Function& m_Entry;
    int m_EntryIndex;
    GlslShader& m_Shader;
    Diagnostic& m_Error;
    // The function whose body is being written. Null until Run enters its loop, and followed
    // without a test by the code that emits bodies.
    const Function* m_Function = nullptr;
};
}  // namespace

bool TranslateToGlsl(const Module& module, int entryIndex, GlslShader& shader, Diagnostic& error)
{
    // The range is tested before the translator exists, because its constructor already indexes
    // the function list. In this case the shader is left as it was and only the message of the
    // error is set, with no position.
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= module.functions.size())
    {
        error.message = "no such entry function";
        return false;
    }
    return Translator(module, entryIndex, shader, error).Run();
}
}  // namespace msl
