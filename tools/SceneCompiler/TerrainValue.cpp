/*
 * Replaces the procedural terrain forms in a parsed description with the values they stand for, in
 * place. ResolveTerrainValues recognises a form as an object whose single member has one of four
 * keys, and searches other values through their items and members. Shader names are looked up
 * directly; for the other forms a TerrainReader checks the members, fills a spec and calls the
 * procedural terrain writer. The result is then put over the form, which ends the search on that
 * branch. The first failure stops the whole walk, leaving earlier forms already replaced.
 */
#include "tools/SceneCompiler/TerrainValue.h"

#include <cstdint>
#include <vector>

#include "tools/Writers/Terrain/ProceduralTerrain.h"

namespace terrainvalue_detail
{
// Reads one form's members and makes its content. The public methods return false after a
// malformed member, with the message in Error(). Checks come before the writers are called, so
// those see values in range for the members that have a range.
class TerrainReader
{
public:
    explicit TerrainReader(std::string sourceName) : m_Source(std::move(sourceName)) {}

    const std::string& Error() const { return m_Error; }

    bool Heightmap(const SceneValue& value, SceneValue& record)
    {
        if (!Object(value))
            return false;
        proceduralterrain::HeightmapSpec spec;
        // These are the values for absent members: Integer leaves its output alone when the key is
        // missing. With no members at all, the spec is a flat heightmap of one level with both
        // heights at 0.
        int64_t levels = 1, low = 0, high = 0;
        if (!Integer(value, "levels", 0, 6, levels) || !Integer(value, "low", INT16_MIN, INT16_MAX, low) ||
            !Integer(value, "high", INT16_MIN, INT16_MAX, high))
            return false;
        spec.levels = int(levels);
        spec.low = int16_t(low);
        spec.high = int16_t(high);
        const std::string shape = Text(value, "shape", "flat");
        if (shape == "ramp")
            spec.shape = proceduralterrain::HeightShape::kRamp;
        else if (shape == "bump")
            spec.shape = proceduralterrain::HeightShape::kBump;
        else if (shape != "flat")
            return Fail(value, "shape '" + shape + "' is none of flat, ramp and bump");
        // An absent list stays empty, and the spec then keeps its own default. A list that is
        // given has exactly the stated count, so the fixed indexes below are in range.
        std::vector<double> bump, scale;
        if (!Numbers(value, "bump", 2, bump) || !Numbers(value, "scale", 3, scale))
            return false;
        // Fractions are cut off by the conversion: a "bump" of [3.7, 5] gives 3 and 5.
        if (!bump.empty())
            spec.bumpX = int(bump[0]), spec.bumpY = int(bump[1]);
        for (size_t i = 0; i < scale.size(); ++i)
            spec.scale[i] = float(scale[i]);
        const proceduralterrain::HeightmapData data = proceduralterrain::MakeHeightmap(spec);
        const int line = value.line;
        // The record is built from scratch, apart from the form, since value lies inside the tree
        // that the caller will overwrite. Its items carry the form's line, so later messages about
        // them point to the form.
        record = MakeSceneRecord(line);
        auto add = [&](const char* key, SceneValue item) { record.members.push_back(SceneMember{key, std::move(item)}); };
        SceneValue heights = MakeSceneList(line), errors = MakeSceneList(line), minMax = MakeSceneList(line);
        for (int16_t height : data.heights)
            heights.items.push_back(MakeSceneInteger(height, line));
        for (float error : data.errors)
            errors.items.push_back(MakeSceneNumber(error, line));
        for (float bound : data.minMax)
            minMax.items.push_back(MakeSceneNumber(bound, line));
        add("m_Heights", std::move(heights));
        add("m_PrecomputedError", std::move(errors));
        add("m_MinMaxPatchHeights", std::move(minMax));
        // The material reference is copied as the description gives it; without one, the record
        // has no such member.
        if (const SceneValue* material = value.Find("material"))
            add("m_DefaultPhysicMaterial", *material);
        // The samples form a square, so one resolution serves as both width and height.
        add("m_Width", MakeSceneInteger(data.resolution, line));
        add("m_Height", MakeSceneInteger(data.resolution, line));
        add("m_Levels", MakeSceneInteger(data.levels, line));
        SceneValue scaleValue = MakeSceneList(line);
        for (float component : data.scale)
            scaleValue.items.push_back(MakeSceneNumber(component, line));
        add("m_Scale", std::move(scaleValue));
        return true;
    }

    bool Alphamap(const SceneValue& value, std::vector<uint8_t>& bytes)
    {
        if (!Object(value))
            return false;
        proceduralterrain::AlphaMapSpec spec;
        int64_t resolution = 16;
        // The base and square colours are four integers from 0 to 255, which makes the narrowing
        // to bytes below exact. The rectangle has no byte limit.
        std::vector<double> base, square, rect;
        if (!Integer(value, "resolution", 1, 2048, resolution) || !Numbers(value, "base", 4, base, 255) ||
            !Numbers(value, "square", 4, square, 255) || !Numbers(value, "rect", 4, rect))
            return false;
        spec.resolution = int(resolution);
        for (size_t i = 0; i < base.size(); ++i)
            spec.base[i] = uint8_t(base[i]);
        for (size_t i = 0; i < square.size(); ++i)
            spec.square[i] = uint8_t(square[i]);
        if (!rect.empty())
            spec.x0 = int(rect[0]), spec.y0 = int(rect[1]), spec.x1 = int(rect[2]), spec.y1 = int(rect[3]);
        const std::vector<uint8_t> rgba = proceduralterrain::MakeAlphaMapRGBA(spec);
        // The writer gives RGBA and the texture takes ARGB, so the last byte of a pixel moves to
        // the front: 10, 20, 30, 255 becomes 255, 10, 20, 30.
        for (size_t t = 0; t < rgba.size(); t += 4)
            bytes.insert(bytes.end(), {rgba[t + 3], rgba[t], rgba[t + 1], rgba[t + 2]});
        return true;
    }

    bool SolidImage(const SceneValue& value, std::vector<uint8_t>& bytes)
    {
        if (!Object(value))
            return false;
        int64_t size = 1;
        std::vector<double> rgba;
        if (!Integer(value, "size", 1, 256, size) || !Numbers(value, "rgba", 4, rgba, 255))
            return false;
        // Numbers accepts an absent list, so a required one needs this check of its own. It also
        // keeps the four reads below within the list.
        if (rgba.empty())
            return Fail(value, "'rgba' is missing");
        const uint8_t colour[4] = {uint8_t(rgba[0]), uint8_t(rgba[1]), uint8_t(rgba[2]), uint8_t(rgba[3])};
        const SceneValue* argb = value.Find("argb");
        bytes = proceduralterrain::MakeSolidImage(int(size), int(size), colour, argb != nullptr && argb->boolean);
        return true;
    }

private:
    bool Fail(const SceneValue& at, const std::string& message)
    {
        // A later failure does not replace the first message.
        if (m_Error.empty())
            m_Error = m_Source + ":" + std::to_string(at.line) + ": " + message;
        return false;
    }
    bool Object(const SceneValue& value)
    {
        return value.kind == SceneValue::kObject || Fail(value, std::string("expected an object, found ") + value.KindName());
    }
    // An absent key is a success that leaves out unchanged; callers set the default beforehand.
    // The bounds are inclusive.
    bool Integer(const SceneValue& value, const char* key, int64_t low, int64_t high, int64_t& out)
    {
        const SceneValue* member = value.Find(key);
        if (member == nullptr)
            return true;
        if (member->kind != SceneValue::kInteger || member->integer < low || member->integer > high)
            return Fail(*member, std::string("'") + key + "' must be an integer from " + std::to_string(low) + " to " +
                                     std::to_string(high));
        out = member->integer;
        return true;
    }
    // With byteLimit set, the numbers are integers from 0 to that limit.
    bool Numbers(const SceneValue& value, const char* key, size_t count, std::vector<double>& out, int byteLimit = 0)
    {
        const SceneValue* member = value.Find(key);
        if (member == nullptr)
            return true;
        // The count must match exactly, so callers test for an empty list to learn whether the key
        // was given.
        if (member->kind != SceneValue::kArray || member->items.size() != count)
            return Fail(*member, std::string("'") + key + "' must be a list of " + std::to_string(count) + " numbers");
        for (const SceneValue& item : member->items)
        {
            if (!item.IsNumber())
                return Fail(item, std::string("'") + key + "' must hold numbers");
            // A limit of 0 means no byte check, and fractions are then allowed. With a limit of
            // 255, both 256 and 0.5 are refused.
            if (byteLimit > 0 && (item.kind != SceneValue::kInteger || item.integer < 0 || item.integer > byteLimit))
                return Fail(item, std::string("'") + key + "' must hold integers from 0 to " + std::to_string(byteLimit));
            out.push_back(item.AsDouble());
        }
        return true;
    }
    std::string Text(const SceneValue& value, const char* key, const char* fallback)
    {
        const SceneValue* member = value.Find(key);
        return member != nullptr && member->kind == SceneValue::kString ? member->text : fallback;
    }

    std::string m_Source;
    std::string m_Error;
};

// Puts the bytes over the form when its reader succeeded. After a failure, root stays as it was.
bool ReplaceBytes(SceneValue& root, bool ok, const std::vector<uint8_t>& bytes)
{
    if (!ok)
        return false;
    const int line = root.line;
    root = MakeSceneHexBytes(bytes, line);
    return true;
}
}  // namespace terrainvalue_detail

bool ResolveTerrainValues(SceneValue& root, const std::string& sourceName, std::string& error)
{
    using namespace terrainvalue_detail;
    // Other objects give an empty key, which matches no form, so they fall through to the search
    // at the end. An object with a form's key and a second member is searched in the same way.
    const std::string key = root.kind == SceneValue::kObject && root.members.size() == 1 ? root.members[0].key : "";
    if (key == "terrainShader")
    {
        const SceneValue& name = root.members[0].value;
        // An empty text stands for both a value that is not a string and a name without a shader,
        // so one message covers the two.
        const std::string text = name.kind == SceneValue::kString ? proceduralterrain::TerrainShaderText(name.text) : "";
        if (text.empty())
        {
            error = sourceName + ":" + std::to_string(name.line) + ": 'terrainShader' names none of the terrain test shaders";
            return false;
        }
        // The name lies inside root and is gone after the assignment; the text and the line are
        // copies taken before it.
        const int line = root.line;
        root = MakeSceneString(text, line);
        return true;
    }
    if (key == "terrainHeightmap" || key == "terrainAlphamap" || key == "solidImage")
    {
        TerrainReader reader(sourceName);
        bool ok = false;
        if (key == "terrainHeightmap")
        {
            // The record is separate from root because the reader still reads the form while
            // filling it. Root is replaced after the reader has succeeded.
            SceneValue record;
            ok = reader.Heightmap(root.members[0].value, record);
            if (ok)
                root = std::move(record);
        }
        else
        {
            std::vector<uint8_t> bytes;
            const SceneValue& form = root.members[0].value;
            // The reader runs while the arguments are evaluated, and bytes is passed by reference,
            // so ReplaceBytes sees it filled. By then form is no longer needed and root can be
            // overwritten.
            ok = ReplaceBytes(root, key == "terrainAlphamap" ? reader.Alphamap(form, bytes) : reader.SolidImage(form, bytes),
                              bytes);
        }
        if (!ok)
            error = reader.Error();
        return ok;
    }
    // Scalars have no items or members to visit, so the search ends there with success.
    for (SceneValue& item : root.items)
        if (!ResolveTerrainValues(item, sourceName, error))
            return false;
    for (SceneMember& member : root.members)
        if (!ResolveTerrainValues(member.value, sourceName, error))
            return false;
    return true;
}
