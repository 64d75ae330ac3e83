/*
 * Converts between the binary assembly format and the Assembly struct, in both directions.
 * ParseAssembly pulls fields through a bounds-checked Reader, range-checks them record by record,
 * and resolves references only once the whole graph is loaded. WriteAssembly emits the same fields
 * in the same order through Writer, so a change to the layout has to be made on both sides. Code
 * that uses a parsed Assembly can rely on the ranges and references checked here.
 */
#include "Platform/ProcTex/ProcTexAssembly.h"

#include <cmath>
#include <cstring>
#include <set>

namespace proctex
{
namespace
{
const uint32_t kVersion = 1;

// A cursor over bytes it does not own. Each read reports failure through its result, so callers
// chain reads with || and stop at the first one that fails; the order within a chain is the order
// of the fields in the format.
class Reader
{
public:
    Reader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    bool Bytes(void* out, size_t count)
    {
        // m_Offset never exceeds m_Size, so the subtraction cannot wrap, whereas m_Offset + count
        // could overflow for a huge count. A failed read leaves the offset where it was.
        if (m_Size - m_Offset < count)
            return false;
        std::memcpy(out, m_Bytes + m_Offset, count);
        m_Offset += count;
        return true;
    }
    bool U8(uint8_t* out) { return Bytes(out, 1); }
    bool U16(uint16_t* out)
    {
        // Assembled from single bytes, so the result does not depend on the byte order of the
        // host: 0x34 0x12 reads as 0x1234.
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        *out = uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t* out)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        *out = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool I32(int32_t* out)
    {
        uint32_t v;
        if (!U32(&v))
            return false;
        *out = int32_t(v);
        return true;
    }
    bool F32(float* out)
    {
        uint32_t v;
        if (!U32(&v))
            return false;
        // Copies the bit pattern instead of converting the number. NaN and infinity are refused,
        // which keeps them out of later colour and level arithmetic.
        std::memcpy(out, &v, 4);
        return std::isfinite(*out);
    }
    bool Name(std::string* out)
    {
        uint8_t length;
        if (!U8(&length))
            return false;
        out->resize(length);
        return Bytes(out->data(), length);
    }
    // The limit is checked before the caller resizes a vector, so a corrupt count cannot ask for a
    // huge allocation.
    bool Count(uint32_t* out) { return U32(out) && *out <= kMaxAssemblyEntries; }
    bool AtEnd() const { return m_Offset == m_Size; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Offset = 0;
};

class Writer
{
public:
    void Bytes(const void* data, size_t count)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_Out.insert(m_Out.end(), p, p + count);
    }
    void U8(uint8_t v) { m_Out.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Name(const std::string& name)
    {
        // The length is stored in one byte, so a longer name is cut to its first 255 bytes.
        const size_t length = name.size() < 255 ? name.size() : 255;
        U8(uint8_t(length));
        Bytes(name.data(), length);
    }
    // Moves the buffer out, so this is the last call to make on a writer.
    std::vector<uint8_t> Take() { return std::move(m_Out); }

private:
    std::vector<uint8_t> m_Out;
};

bool ReadInput(Reader& r, AssemblyInput* input)
{
    uint8_t type, constant;
    if (!r.U32(&input->identifier) || !r.U8(&type) || !r.U8(&constant) || !r.Name(&input->name))
        return false;
    // Checked before the cast so that only declared InputType values reach the struct. The flag
    // must be exactly 0 or 1, the two values WriteAssembly produces.
    if (type > kInputImage || constant > 1)
        return false;
    input->type = InputType(type);
    input->constant = constant != 0;
    for (float& v : input->values)
        if (!r.F32(&v))
            return false;
    return true;
}

bool ReadOutput(Reader& r, AssemblyOutput* output)
{
    uint8_t generator;
    if (!r.U32(&output->identifier) || !r.U8(&generator) || !r.Name(&output->name))
        return false;
    if (generator >= kGeneratorCount)
        return false;
    output->generator = Generator(generator);
    if (!r.Bytes(output->colourA, 4) || !r.Bytes(output->colourB, 4) || !r.U16(&output->cells) || !r.U32(&output->colourInput))
        return false;
    // The renderer divides by cells and takes remainders by it, so zero must not get through.
    return output->cells >= 1 && output->cells <= kMaxCells;
}

bool ReadCopy(Reader& r, AssemblyCopy* copy)
{
    if (!r.U32(&copy->identifier) || !r.I32(&copy->formatCode) || !r.I32(&copy->mipmaps))
        return false;
    if (copy->formatCode != kFormatRGBA8 && copy->formatCode != kFormatPVRTC4)
        return false;
    for (ChannelRecord& channel : copy->channels.channels)
    {
        if (!r.U32(&channel.sourceOutput) || !r.I32(&channel.sourceChannel) || !r.F32(&channel.levelAt0) || !r.F32(&channel.levelAt1))
            return false;
        // The renderer adds this to a pixel's byte offset, so it must stay within the four RGBA
        // bytes.
        if (channel.sourceChannel < 0 || channel.sourceChannel > 3)
            return false;
    }
    return r.I32(&copy->channels.levels);
}

// Identifiers are unique across inputs, outputs and copies; every reference resolves.
bool ReferencesResolve(const Assembly& a)
{
    // One set serves all three lists, so an output may not reuse an input's identifier either.
    // Zero is refused because colourInput uses it to mean none.
    std::set<uint32_t> identifiers;
    for (const AssemblyInput& i : a.inputs)
        if (i.identifier == 0 || !identifiers.insert(i.identifier).second)
            return false;
    for (const AssemblyOutput& o : a.outputs)
        if (o.identifier == 0 || !identifiers.insert(o.identifier).second)
            return false;
    for (const AssemblyCopy& c : a.copies)
        if (c.identifier == 0 || !identifiers.insert(c.identifier).second)
            return false;
    for (const AssemblyOutput& o : a.outputs)
        if (o.colourInput != 0 && !a.FindInput(o.colourInput))
            return false;
    // A copy can only draw on generated outputs, not on another copy, so rendering never has to
    // follow a chain of copies. All four channels need a source, even if they name the same one.
    for (const AssemblyCopy& c : a.copies)
        for (const ChannelRecord& channel : c.channels.channels)
            if (!a.FindOutput(channel.sourceOutput))
                return false;
    // A selection may name an output or a copy. Repeated entries are accepted.
    for (uint32_t id : a.selected)
        if (!a.FindOutput(id) && !a.FindCopy(id))
            return false;
    return true;
}
} // namespace

// Linear search. The pointer refers to an element of the vector, so adding or removing inputs can
// invalidate it; the other two lookups work the same way.
const AssemblyInput* Assembly::FindInput(uint32_t identifier) const
{
    for (const AssemblyInput& i : inputs)
        if (i.identifier == identifier)
            return &i;
    return nullptr;
}

const AssemblyOutput* Assembly::FindOutput(uint32_t identifier) const
{
    for (const AssemblyOutput& o : outputs)
        if (o.identifier == identifier)
            return &o;
    return nullptr;
}

const AssemblyCopy* Assembly::FindCopy(uint32_t identifier) const
{
    for (const AssemblyCopy& c : copies)
        if (c.identifier == identifier)
            return &c;
    return nullptr;
}

// Covers all three lists because they share one identifier space. Returns 0 for an empty assembly.
uint32_t Assembly::LargestIdentifier() const
{
    uint32_t largest = 0;
    for (const AssemblyInput& i : inputs)
        largest = i.identifier > largest ? i.identifier : largest;
    for (const AssemblyOutput& o : outputs)
        largest = o.identifier > largest ? o.identifier : largest;
    for (const AssemblyCopy& c : copies)
        largest = c.identifier > largest ? c.identifier : largest;
    return largest;
}

bool ParseAssembly(const void* bytes, size_t size, Assembly* out)
{
    if (!bytes || !out)
        return false;
    Reader r(static_cast<const uint8_t*>(bytes), size);
    char magic[4];
    uint32_t version;
    if (!r.Bytes(magic, 4) || std::memcmp(magic, "PTXA", 4) != 0 || !r.U32(&version) || version != kVersion)
        return false;
    // Filled locally and moved to the caller at the end, so a failed parse leaves *out untouched.
    Assembly a;
    uint32_t count;
    if (!r.Count(&count))
        return false;
    a.inputs.resize(count);
    for (AssemblyInput& input : a.inputs)
        if (!ReadInput(r, &input))
            return false;
    if (!r.Count(&count))
        return false;
    a.outputs.resize(count);
    for (AssemblyOutput& output : a.outputs)
        if (!ReadOutput(r, &output))
            return false;
    if (!r.Count(&count))
        return false;
    a.copies.resize(count);
    for (AssemblyCopy& copy : a.copies)
        if (!ReadCopy(r, &copy))
            return false;
    if (!r.Count(&count))
        return false;
    a.selected.resize(count);
    for (uint32_t& id : a.selected)
        if (!r.U32(&id))
            return false;
    // References are checked last because an output may name any input and a selection any output
    // or copy, so all the lists must be present.
    if (!r.AtEnd() || !ReferencesResolve(a))
        return false;
    *out = std::move(a);
    return true;
}

// Does no validation of its own: values outside the ranges ParseAssembly accepts are written as
// they are and refused on reading. An empty assembly takes 24 bytes: magic, version and four zero
// counts.
std::vector<uint8_t> WriteAssembly(const Assembly& a)
{
    Writer w;
    w.Bytes("PTXA", 4);
    w.U32(kVersion);
    w.U32(uint32_t(a.inputs.size()));
    for (const AssemblyInput& i : a.inputs)
    {
        w.U32(i.identifier);
        w.U8(uint8_t(i.type));
        w.U8(i.constant ? 1 : 0);
        w.Name(i.name);
        for (float v : i.values)
            w.F32(v);
    }
    w.U32(uint32_t(a.outputs.size()));
    for (const AssemblyOutput& o : a.outputs)
    {
        w.U32(o.identifier);
        w.U8(uint8_t(o.generator));
        w.Name(o.name);
        w.Bytes(o.colourA, 4);
        w.Bytes(o.colourB, 4);
        w.U16(o.cells);
        w.U32(o.colourInput);
    }
    w.U32(uint32_t(a.copies.size()));
    for (const AssemblyCopy& c : a.copies)
    {
        w.U32(c.identifier);
        // Signed fields go out as their 32-bit pattern, so -1 becomes 0xFFFFFFFF and I32 reads it
        // back as -1.
        w.U32(uint32_t(c.formatCode));
        w.U32(uint32_t(c.mipmaps));
        for (const ChannelRecord& channel : c.channels.channels)
        {
            w.U32(channel.sourceOutput);
            w.U32(uint32_t(channel.sourceChannel));
            w.F32(channel.levelAt0);
            w.F32(channel.levelAt1);
        }
        w.U32(uint32_t(c.channels.levels));
    }
    w.U32(uint32_t(a.selected.size()));
    for (uint32_t id : a.selected)
        w.U32(id);
    return w.Take();
}
} // namespace proctex
