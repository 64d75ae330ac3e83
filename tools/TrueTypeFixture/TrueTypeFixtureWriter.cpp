/*
 * Builds the bytes of a TrueType file in memory, table by table, with big-endian numbers.
 * FaceTables makes the tables of one face, WriteDirectory lists them and appends their padded data
 * to a second buffer, and the two public writers join the buffers. Offsets in the directory count
 * from the start of the file, so the sizes of the headers and directories must be known before any
 * entry is written. The character map, the metrics and the glyph offsets share one glyph
 * numbering, sorted by code after the empty glyph 0, and must stay in step.
 */
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

#include <algorithm>
#include <cstdio>

namespace
{
typedef std::vector<uint8_t> Bytes;

// Keeps the low 16 bits and drops the rest. Signed values are cast to uint16_t first and so come
// out in two's complement: -256 is written as FF 00.
void U16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void U32(Bytes& out, uint32_t value)
{
    U16(out, value >> 16);
    U16(out, value & 0xFFFF);
}

// Pads relative to the start of this buffer. That also aligns the data in the file, because the
// headers and directories before it are multiples of 4 bytes long.
void Pad4(Bytes& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Bytes past the end count as
// 0, so the sum is the same with or without padding: 01 02 03 04 05 gives 0x01020304 + 0x05000000
// = 0x06020304.
uint32_t Checksum(const Bytes& table)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4)
    {
        uint32_t word = 0;
        for (size_t j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < table.size() ? table[i + j] : 0);
        sum += word;
    }
    return sum;
}

// The tag must have four characters, since the directory copies exactly that many. A table with
// empty data is left out of the directory.
struct Table
{
    const char* tag;
    Bytes data;
};

// Glyph 0 is the empty .notdef; glyph i + 1 is face.glyphs[i] (sorted by code).
std::vector<BoxGlyph> SortedGlyphs(const BoxFontFace& face)
{
    std::vector<BoxGlyph> glyphs = face.glyphs;
    std::sort(glyphs.begin(), glyphs.end(), [](const BoxGlyph& a, const BoxGlyph& b) { return a.code < b.code; });
    return glyphs;
}

Bytes Head(const BoxFontFace& face)
{
    Bytes t;
    U32(t, 0x00010000);
    U32(t, 0x00010000);
    U32(t, 0);
    U32(t, 0x5F0F3CF5);
    U16(t, 0x000B);
    U16(t, face.unitsPerEm);
    // The creation and modification dates, two 64-bit values, stay 0, so the same face gives the
    // same bytes on every run.
    for (int i = 0; i < 4; ++i)
        U32(t, 0);
    U16(t, 0);
    U16(t, static_cast<uint16_t>(face.descender));
    U16(t, face.unitsPerEm);
    U16(t, static_cast<uint16_t>(face.ascender));
    U16(t, (face.bold ? 1 : 0) | (face.italic ? 2 : 0));
    U16(t, 8);
    U16(t, 2);
    U16(t, 1);  // long offsets in loca
    U16(t, 0);
    return t;
}

Bytes Hhea(const BoxFontFace& face, size_t glyphCount)
{
    Bytes t;
    U32(t, 0x00010000);
    U16(t, static_cast<uint16_t>(face.ascender));
    U16(t, static_cast<uint16_t>(face.descender));
    U16(t, 0);
    U16(t, face.unitsPerEm);
    for (int i = 0; i < 3; ++i)
        U16(t, 0);
    U16(t, 1);
    for (int i = 0; i < 7; ++i)
        U16(t, 0);
    // The number of advance and bearing pairs in hmtx. It equals the glyph count because
    // FaceTables writes a full pair for every glyph, including glyph 0.
    U16(t, static_cast<uint16_t>(glyphCount));
    return t;
}

Bytes Maxp(size_t glyphCount)
{
    Bytes t;
    U32(t, 0x00010000);
    U16(t, static_cast<uint16_t>(glyphCount));
    // At most 4 points and 1 contour per glyph, which is what GlyphOutline writes; change them
    // together.
    U16(t, 4);
    U16(t, 1);
    U16(t, 0);
    U16(t, 0);
    U16(t, 2);
    for (int i = 0; i < 8; ++i)
        U16(t, 0);
    return t;
}

Bytes Post()
{
    Bytes t;
    U32(t, 0x00030000);
    for (int i = 0; i < 7; ++i)
        U32(t, 0);
    return t;
}

// Adds one 12-byte record and its text. The offset is the size of the strings so far, so it must
// be written before the text is appended. Each char becomes one 16-bit unit, which is right for
// ASCII, and the length counts bytes: "Box" is 6.
void NameRecord(Bytes& records, Bytes& strings, uint16_t id, const std::string& text)
{
    U16(records, 3);
    U16(records, 1);
    U16(records, 0x409);
    U16(records, id);
    U16(records, static_cast<uint16_t>(text.size() * 2));
    U16(records, static_cast<uint16_t>(strings.size()));
    for (char c : text)
        U16(strings, static_cast<uint8_t>(c));
}

Bytes Name(const BoxFontFace& face)
{
    Bytes records, strings;
    NameRecord(records, strings, 1, face.familyName);
    NameRecord(records, strings, 2, face.styleName);
    NameRecord(records, strings, 4, face.familyName + " " + face.styleName);
    Bytes t;
    U16(t, 0);
    // The count must match the NameRecord calls above. The texts start after the 6-byte header and
    // the records, here at 6 + 3 * 12 = 42.
    U16(t, 3);
    U16(t, static_cast<uint16_t>(6 + records.size()));
    t.insert(t.end(), records.begin(), records.end());
    t.insert(t.end(), strings.begin(), strings.end());
    return t;
}

Bytes Cmap(const std::vector<BoxGlyph>& glyphs)
{
    // One segment per code, then the closing 0xFFFF segment.
    std::vector<uint16_t> starts, deltas;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        starts.push_back(glyphs[i].code);
        // The reader adds the delta to the code modulo 65536 to get the glyph. For 'A' (65) as the
        // first glyph the delta is 1 - 65 = -64, stored as 65472, and 65 + 65472 wraps to 1.
        deltas.push_back(static_cast<uint16_t>(i + 1 - glyphs[i].code));
    }
    starts.push_back(0xFFFF);
    // 0xFFFF + 1 wraps to 0, so the closing segment leads to the empty glyph.
    deltas.push_back(1);
    const uint16_t segCount = static_cast<uint16_t>(starts.size());
    // Ends as twice the largest power of two that is not above the segment count. With 96 segments
    // it is 128, the selector is 6 and the remainder 192 - 128 = 64.
    uint16_t searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= segCount * 2)
    {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes sub;
    U16(sub, 4);
    U16(sub, static_cast<uint16_t>(16 + segCount * 8));
    U16(sub, 0);
    U16(sub, segCount * 2);
    U16(sub, searchRange);
    U16(sub, entrySelector);
    U16(sub, segCount * 2 - searchRange);
    // The end codes come first, then a zero word, then the start codes. Both lists are the same
    // because a segment holds a single code.
    for (uint16_t code : starts)
        U16(sub, code);
    U16(sub, 0);
    for (uint16_t code : starts)
        U16(sub, code);
    for (uint16_t delta : deltas)
        U16(sub, delta);
    for (uint16_t i = 0; i < segCount; ++i)
        U16(sub, 0);
    Bytes t;
    U16(t, 0);
    U16(t, 1);
    U16(t, 3);
    U16(t, 1);
    U32(t, 12);
    t.insert(t.end(), sub.begin(), sub.end());
    return t;
}

void GlyphOutline(Bytes& glyf, const BoxGlyph& g)
{
    U16(glyf, 1);
    U16(glyf, static_cast<uint16_t>(g.x0));
    U16(glyf, static_cast<uint16_t>(g.y0));
    U16(glyf, static_cast<uint16_t>(g.x1));
    U16(glyf, static_cast<uint16_t>(g.y1));
    // The index of the contour's last point, not the number of points.
    U16(glyf, 3);
    U16(glyf, 0);
    // On-curve points with no other flag set, so the reader expects every coordinate as a full
    // 16-bit delta, x values first and then y values. For x0 = 128 and x1 = 384 the x deltas are
    // 128, 0, 256, 0.
    for (int i = 0; i < 4; ++i)
        glyf.push_back(0x01);
    // Clockwise: (x0,y0) (x0,y1) (x1,y1) (x1,y0), as deltas.
    const int xs[4] = {g.x0, g.x0, g.x1, g.x1};
    const int ys[4] = {g.y0, g.y1, g.y1, g.y0};
    int last = 0;
    for (int x : xs)
    {
        U16(glyf, static_cast<uint16_t>(x - last));
        last = x;
    }
    last = 0;
    for (int y : ys)
    {
        U16(glyf, static_cast<uint16_t>(y - last));
        last = y;
    }
}

std::vector<Table> FaceTables(const BoxFontFace& face)
{
    const std::vector<BoxGlyph> glyphs = SortedGlyphs(face);
    Bytes glyf, loca, hmtx;
    U32(loca, 0);
    U16(hmtx, face.unitsPerEm / 2);
    U16(hmtx, 0);
    // The second 0 ends glyph 0 where it began, which marks it as empty. The table thus has one
    // entry more than there are glyphs.
    U32(loca, 0);
    for (const BoxGlyph& g : glyphs)
    {
        if (g.x1 > g.x0 && g.y1 > g.y0)
            GlyphOutline(glyf, g);
        // Padding must come before the offset is stored, so that the next glyph starts aligned. A
        // box takes 34 bytes, padded to 36; an empty glyph adds nothing and repeats the previous
        // offset.
        Pad4(glyf);
        U32(loca, static_cast<uint32_t>(glyf.size()));
        U16(hmtx, g.advance);
        U16(hmtx, static_cast<uint16_t>(g.x0));
    }
    const size_t count = glyphs.size() + 1;
    // Sorted by tag, as the directory wants them.
    return {{"OS/2", {}},          {"cmap", Cmap(glyphs)}, {"glyf", glyf}, {"head", Head(face)},
            {"hhea", Hhea(face, count)}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", Maxp(count)},
            {"name", Name(face)},  {"post", Post()}};
}

// Writes one table directory at the current end of out; the table data goes
// after dataStart, which grows.
void WriteDirectory(Bytes& out, Bytes& data, size_t dataBase, const std::vector<Table>& all)
{
    std::vector<const Table*> tables;
    for (const Table& table : all)
        if (!table.data.empty())
            tables.push_back(&table);
    const uint16_t count = static_cast<uint16_t>(tables.size());
    // The same search fields as in the character map, counted in 16-byte entries: 9 tables give 8
    // * 16 = 128, selector 3 and remainder 16.
    uint16_t searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= count)
    {
        searchRange *= 2;
        ++entrySelector;
    }
    U32(out, 0x00010000);
    U16(out, count);
    U16(out, searchRange * 16);
    U16(out, entrySelector);
    U16(out, count * 16 - searchRange * 16);
    for (const Table* table : tables)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(table->tag[i]));
        U32(out, Checksum(table->data));
        // Taken before the data is appended, so it is where this table will start. In a collection
        // the buffer already holds the earlier faces' tables. The length below leaves out the
        // padding.
        U32(out, static_cast<uint32_t>(dataBase + data.size()));
        U32(out, static_cast<uint32_t>(table->data.size()));
        data.insert(data.end(), table->data.begin(), table->data.end());
        Pad4(data);
    }
}

// Must skip the same empty tables as WriteDirectory, or every offset in the file shifts. Nine
// tables take 12 + 16 * 9 = 156 bytes.
size_t DirectorySize(const std::vector<Table>& tables)
{
    size_t count = 0;
    for (const Table& table : tables)
        count += table.data.empty() ? 0 : 1;
    return 12 + 16 * count;
}
}  // namespace

std::vector<char> WriteBoxFont(const BoxFontFace& face)
{
    const std::vector<Table> tables = FaceTables(face);
    Bytes out, data;
    WriteDirectory(out, data, DirectorySize(tables), tables);
    out.insert(out.end(), data.begin(), data.end());
    return std::vector<char>(out.begin(), out.end());
}

std::vector<char> WriteBoxFontCollection(const std::vector<BoxFontFace>& faces)
{
    std::vector<std::vector<Table>> all;
    for (const BoxFontFace& face : faces)
        all.push_back(FaceTables(face));
    size_t headerSize = 12 + 4 * faces.size();
    std::vector<size_t> directoryOffsets;
    // Runs over the header and all directories first, and ends where the table data begins. Two
    // faces of nine tables have directories at 20 and 176 and data from 332.
    size_t dataBase = headerSize;
    for (const std::vector<Table>& tables : all)
    {
        directoryOffsets.push_back(dataBase);
        dataBase += DirectorySize(tables);
    }
    Bytes out, directories, data;
    U32(out, 0x74746366);  // "ttcf"
    U32(out, 0x00010000);
    U32(out, static_cast<uint32_t>(faces.size()));
    for (size_t offset : directoryOffsets)
        U32(out, static_cast<uint32_t>(offset));
    for (const std::vector<Table>& tables : all)
        WriteDirectory(directories, data, dataBase, tables);
    out.insert(out.end(), directories.begin(), directories.end());
    out.insert(out.end(), data.begin(), data.end());
    return std::vector<char>(out.begin(), out.end());
}

std::vector<BoxGlyph> AsciiBoxGlyphs(uint16_t unitsPerEm, int16_t ascender)
{
    std::vector<BoxGlyph> glyphs;
    for (uint16_t code = 32; code < 127; ++code)
    {
        BoxGlyph g;
        g.code = code;
        // With 1024 units per em the advance is 512 and the box runs from 128 to 384, standing on
        // the baseline because y0 stays 0.
        g.advance = unitsPerEm / 2;
        if (code != ' ')
        {
            g.x0 = static_cast<int16_t>(unitsPerEm / 8);
            g.x1 = static_cast<int16_t>(unitsPerEm / 8 + unitsPerEm / 4);
            g.y1 = ascender;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write; it
    // also reports buffered bytes that could not be written.
    return std::fclose(file) == 0 && ok;
}
