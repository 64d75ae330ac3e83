/*
 * Walks a description tree and replaces each tome object it meets with the bytes built from it. A
 * reader checks the object's members and copies their numbers into a tome description, which the
 * tome writer then turns into bytes. Any failed check records a message and returns false, and
 * that false travels straight up through the reader and the recursive walk. The tree is changed in
 * place, so after a failure the tomes met earlier have already been replaced.
 */
#include "tools/SceneCompiler/OcclusionTomeValue.h"

#include <cstdint>
#include <limits>

#include "tools/OcclusionTome/TomeWriter.h"

namespace occlusiontomevalue_detail
{
// Reads one tome description; the first error is kept with its line.
class TomeReader
{
public:
    explicit TomeReader(std::string sourceName) : m_Source(std::move(sourceName)) {}

    // Cells, objects and gates are read in that order into the caller's tome. On false the tome
    // may be partly filled, so the caller must drop it.
    bool Tome(const SceneValue& value, occlusiontome::TomeDescription& tome)
    {
        if (value.kind != SceneValue::kObject)
            return Fail(value, std::string("expected an object, found ") + value.KindName());
        // The tome's own version is the default, since Integer leaves its result alone when the
        // key is absent. The wide type lets the range check see the number before it is narrowed:
        // 4294967296 is refused here, where a direct cast would make it 0.
        int64_t version = tome.version;
        if (!Integer(value, "version", 0, std::numeric_limits<uint32_t>::max(), version))
            return false;
        tome.version = static_cast<uint32_t>(version);
        if (const SceneValue* cells = List(value, "cells"))
            for (const SceneValue& cell : cells->items)
            {
                // The cell is added first so that Box can write straight into its place in the
                // list.
                tome.cells.emplace_back();
                if (!Box(cell, tome.cells.back().box))
                    return false;
            }
        // List gives null both for a missing list and for a value of the wrong kind. Only the
        // recorded message tells the two apart, so it is tested after each list.
        if (!m_Error.empty())
            return false;
        if (const SceneValue* objects = List(value, "objects"))
            for (const SceneValue& item : objects->items)
            {
                occlusion::TomeObject object;
                // These are the values of an object that leaves the keys out. A cell of -1 is also
                // the lowest number accepted, so leaving "cell" out and giving -1 have the same
                // result.
                int64_t table = 0, cell = -1;
                // Record comes first so that a wrong kind of item is reported as such, before its
                // members are looked up. The box is the one member that must be present.
                if (!Record(item) || !Integer(item, "table", INT32_MIN, INT32_MAX, table) ||
                    !Integer(item, "cell", -1, INT32_MAX, cell) || !BoxMember(item, object.box))
                    return false;
                object.tableIndex = static_cast<int32_t>(table);
                object.cell = static_cast<int32_t>(cell);
                tome.objects.push_back(object);
            }
        if (!m_Error.empty())
            return false;
        if (const SceneValue* gates = List(value, "gates"))
            for (const SceneValue& item : gates->items)
            {
                occlusion::TomeGate gate;
                int64_t table = 0;
                // Unlike the "cell" of an object, the "cells" of a gate are required and cannot be
                // -1.
                if (!Record(item) || !Integer(item, "table", INT32_MIN, INT32_MAX, table) || !GateCells(item, gate) ||
                    !BoxMember(item, gate.box))
                    return false;
                gate.tableIndex = static_cast<int32_t>(table);
                tome.gates.push_back(gate);
            }
        return m_Error.empty();
    }

    const std::string& Error() const { return m_Error; }

private:
    bool Fail(const SceneValue& at, const std::string& message)
    {
        // The first message wins. The result is always false, so a check can return this call
        // directly.
        if (m_Error.empty())
            m_Error = m_Source + ":" + std::to_string(at.line) + ": occlusion tome: " + message;
        return false;
    }

    bool Record(const SceneValue& item)
    {
        return item.kind == SceneValue::kObject ||
               Fail(item, std::string("expected an object, found ") + item.KindName());
    }

    // Null when absent (an empty list) or, after an error, not a list.
    const SceneValue* List(const SceneValue& object, const char* key)
    {
        const SceneValue* value = object.Find(key);
        if (value != nullptr && value->kind != SceneValue::kArray)
        {
            Fail(*value, std::string("\"") + key + "\" takes a list");
            return nullptr;
        }
        return value;
    }

    // An absent key counts as success and leaves the result untouched, so callers set the default
    // beforehand. Both bounds are inclusive.
    bool Integer(const SceneValue& object, const char* key, int64_t min, int64_t max, int64_t& result)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kInteger || value->integer < min || value->integer > max)
            return Fail(*value, std::string("\"") + key + "\" takes an integer from " + std::to_string(min) + " to " +
                                    std::to_string(max));
        result = value->integer;
        return true;
    }

    bool Box(const SceneValue& value, occlusion::TomeBox& box)
    {
        if (value.kind != SceneValue::kArray || value.items.size() != 6)
            return Fail(value, "a box takes a list of 6 numbers");
        float numbers[6];
        for (size_t i = 0; i < 6; ++i)
        {
            if (!value.items[i].IsNumber())
                return Fail(value.items[i], "a box takes numbers");
            // Numbers are rounded to single precision here: 16777217 is stored as 16777216.
            numbers[i] = static_cast<float>(value.items[i].AsDouble());
        }
        box = occlusiontome::MakeBox(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
        return true;
    }

    bool BoxMember(const SceneValue& item, occlusion::TomeBox& box)
    {
        const SceneValue* value = item.Find("box");
        if (value == nullptr)
            return Fail(item, "\"box\" is missing");
        return Box(*value, box);
    }

    bool GateCells(const SceneValue& item, occlusion::TomeGate& gate)
    {
        const SceneValue* value = item.Find("cells");
        if (value == nullptr)
            return Fail(item, "\"cells\" is missing");
        // The kind and the count are tested before items 0 and 1 are read, so the order of these
        // conditions matters.
        if (value->kind != SceneValue::kArray || value->items.size() != 2 ||
            value->items[0].kind != SceneValue::kInteger || value->items[1].kind != SceneValue::kInteger ||
            value->items[0].integer < 0 || value->items[1].integer < 0 || value->items[0].integer > INT32_MAX ||
            value->items[1].integer > INT32_MAX)
            return Fail(*value, "\"cells\" takes the two cell numbers the gate joins");
        gate.cellA = static_cast<int32_t>(value->items[0].integer);
        gate.cellB = static_cast<int32_t>(value->items[1].integer);
        return true;
    }

    std::string m_Source;
    std::string m_Error;
};

} // namespace occlusiontomevalue_detail

bool ResolveOcclusionTomes(SceneValue& root, const std::string& sourceName, std::string& error)
{
    using namespace occlusiontomevalue_detail;
    // The object must have this one member and no other. With a second key beside it, it stays an
    // ordinary object and its members are walked below.
    if (root.kind == SceneValue::kObject && root.members.size() == 1 && root.members[0].key == "occlusionTome")
    {
        TomeReader reader(sourceName);
        occlusiontome::TomeDescription tome;
        if (!reader.Tome(root.members[0].value, tome))
        {
            error = reader.Error();
            return false;
        }
        // The tome holds copies of the numbers, so the subtree it was read from can be
        // overwritten. The old line number is passed on to the new value.
        root = MakeSceneHexBytes(occlusiontome::WriteTome(tome), root.line);
        return true;
    }
    // The first failure ends the walk, with the error already set by the deeper call.
    for (SceneValue& item : root.items)
        if (!ResolveOcclusionTomes(item, sourceName, error))
            return false;
    for (SceneMember& member : root.members)
        if (!ResolveOcclusionTomes(member.value, sourceName, error))
            return false;
    return true;
}
