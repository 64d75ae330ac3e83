// The JSON form of a tile-set description.
#include <nlohmann/json.hpp>

#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace navtiles
{
namespace navtiledescription_detail
{
using nlohmann::json;

// Reads one description; the first error is kept with the place it was found.
class Reader
{
public:
    // Returns false whatever happens, so a caller can record an error and leave in one statement
    // with return fail(...).
    bool fail(const std::string& place, const std::string& message)
    {
        // A later failure must not replace an earlier one, because callers may fail again on the
        // way out. When "points" is a string, list() records "expected a list" and polygon() then
        // fails with its own text; the first message is the one reported.
        if (m_Error.empty())
            m_Error = place + ": " + message;
        return false;
    }
    // Empty as long as nothing has failed.
    const std::string& error() const { return m_Error; }

    // An absent key counts as success and leaves out untouched, so the value the caller put there
    // is the default. Integers are accepted too: 2 and 2.0 both read as 2.0f.
    bool number(const json& object, const char* key, const std::string& place, float& out)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return true;
        if (!found->is_number())
            return fail(place + "." + key, "expected a number");
        out = found->get<float>();
        return true;
    }

    // Both limits are inclusive. The value travels as int64_t so that one reader covers signed
    // ranges as well as the full unsigned 32-bit range of flags and userId; callers narrow it
    // after the check.
    bool integer(const json& object, const char* key, const std::string& place, int64_t min, int64_t max, int64_t& out)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return true;
        // The type test has to come first, since get on a string or list would throw. A number
        // written with a fraction, such as 3.0, is parsed as floating point and refused.
        if (!found->is_number_integer() || found->get<int64_t>() < min || found->get<int64_t>() > max)
            return fail(place + "." + key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
        out = found->get<int64_t>();
        return true;
    }

    // Only the JSON literals true and false pass; 0 and 1 are refused.
    bool boolean(const json& object, const char* key, const std::string& place, bool& out)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return true;
        if (!found->is_boolean())
            return fail(place + "." + key, "expected true or false");
        out = found->get<bool>();
        return true;
    }

    // Takes the value itself rather than a key, so it serves list elements as well as members. The
    // output is written only once all three coordinates have been checked.
    bool point(const json& value, const std::string& place, Point& out)
    {
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number())
            return fail(place, "expected a point [x, y, z]");
        out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        return true;
    }

    // With required false, a missing key keeps the caller's point; a key that is present must be
    // well formed either way.
    bool pointMember(const json& object, const char* key, const std::string& place, Point& out, bool required)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return required ? fail(place + "." + key, "is missing") : true;
        return point(*found, place + "." + key, out);
    }

    // Null has two meanings: the key is absent, which is fine, or it holds something other than a
    // list, which has been recorded as an error. Callers that treat null as "nothing to read" must
    // therefore finish by testing m_Error. The pointer refers into the parsed document and is
    // valid only while that document lives.
    const json* list(const json& object, const char* key, const std::string& place)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return nullptr;
        if (!found->is_array())
        {
            fail(place + "." + key, "expected a list");
            return nullptr;
        }
        return &*found;
    }

    // The limit of 31 keeps the default flags, 1 << area, within 32 bits. The current value seeds
    // the read, so an absent key keeps it.
    bool area(const json& object, const std::string& place, uint8_t& out)
    {
        int64_t value = out;
        if (!integer(object, "area", place, 0, 31, value))
            return false;
        out = uint8_t(value);
        return true;
    }

    // Appends to the output's lists, so it expects a freshly constructed polygon. After a failure
    // the output may be partly filled.
    bool polygon(const json& value, const std::string& place, Polygon& out)
    {
        if (!value.is_object())
            return fail(place, "expected an object");
        const json* points = list(value, "points", place);
        // Points are mandatory, so here an absent list is an error as well.
        if (points == nullptr)
            return fail(place + ".points", "expected a list of 3 to 6 points");
        if (points->size() < 3 || points->size() > 6)
            return fail(place + ".points", "expected a list of 3 to 6 points");
        for (size_t i = 0; i < points->size(); ++i)
        {
            Point p;
            if (!point((*points)[i], place + ".points[" + std::to_string(i) + "]", p))
                return false;
            out.points.push_back(p);
        }
        if (!area(value, place, out.area))
            return false;
        int64_t flags = 0;
        // The presence of the key is what counts: "flags": 0 sets hasFlags and stays 0, while
        // leaving the key out keeps the default derived from the area.
        if (value.contains("flags"))
        {
            if (!integer(value, "flags", place, 0, 0xFFFFFFFFll, flags))
                return false;
            out.hasFlags = true;
            out.flags = uint32_t(flags);
        }
        if (const json* neighbours = list(value, "neighbours", place))
            for (const json& code : *neighbours)
            {
                // Codes are range-checked before the cast, which would otherwise wrap: 65536 would
                // become 0.
                if (!code.is_number_integer() || code.get<int64_t>() < 0 || code.get<int64_t>() > 0xFFFF)
                    return fail(place + ".neighbours", "expected codes 0 to 65535");
                out.neighbours.push_back(uint16_t(code.get<int64_t>()));
            }
        const auto detail = value.find("detail");
        if (detail != value.end())
        {
            if (!detail->is_object())
                return fail(place + ".detail", "expected an object");
            // Set by the key alone, so an empty detail object already replaces the default fan.
            out.hasDetail = true;
            if (const json* vertices = list(*detail, "vertices", place + ".detail"))
                for (size_t i = 0; i < vertices->size(); ++i)
                {
                    Point p;
                    if (!point((*vertices)[i], place + ".detail.vertices[" + std::to_string(i) + "]", p))
                        return false;
                    out.detailVertices.push_back(p);
                }
            if (const json* triangles = list(*detail, "triangles", place + ".detail"))
                for (const json& triangle : *triangles)
                {
                    if (!triangle.is_array() || triangle.size() != 3)
                        return fail(place + ".detail.triangles", "expected triangles of three indices");
                    std::vector<uint16_t> corners;
                    for (const json& index : triangle)
                    {
                        if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() > 0xFFFF)
                            return fail(place + ".detail.triangles", "expected indices 0 to 65535");
                        // Indices count the corners first: in a polygon with 4 corners, 0 to 3 are
                        // corners and 4 is the first entry of detail.vertices.
                        corners.push_back(uint16_t(index.get<int64_t>()));
                    }
                    out.detailTriangles.push_back(corners);
                }
        }
        // Catches a "neighbours", "vertices" or "triangles" member of the wrong type, which list()
        // recorded while the loops above were merely skipped.
        return m_Error.empty();
    }

    // The grid is not kept as such: AddGrid turns it into polygons of the tile.
    bool grid(const json& value, const std::string& place, Tile& tile)
    {
        if (!value.is_object())
            return fail(place, "expected an object");
        const auto origin = value.find("origin");
        const auto cells = value.find("cells");
        // The order of the tests matters: the size is known to be 2 before elements 0 and 1 are
        // touched.
        if (origin == value.end() || !origin->is_array() || origin->size() != 2 || !(*origin)[0].is_number() ||
            !(*origin)[1].is_number())
            return fail(place + ".origin", "expected [x, z]");
        // Both counts must be at least 1, and their product is limited rather than each side: 256
        // by 256 just fits, and so does 65536 by 1.
        if (cells == value.end() || !cells->is_array() || cells->size() != 2 || !(*cells)[0].is_number_integer() ||
            !(*cells)[1].is_number_integer() || (*cells)[0].get<int64_t>() < 1 || (*cells)[1].get<int64_t>() < 1 ||
            (*cells)[0].get<int64_t>() * (*cells)[1].get<int64_t>() > 65536)
            return fail(place + ".cells", "expected [columns, rows], at most 65536 cells");
        float cellSize = 1.0f, y = 0.0f;
        uint8_t gridArea = 0;
        if (!number(value, "cellSize", place, cellSize) || !number(value, "y", place, y) || !area(value, place, gridArea))
            return false;
        std::vector<std::pair<int, int>> skip;
        if (const json* skipped = list(value, "skip", place))
            for (const json& cell : *skipped)
            {
                if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer())
                    return fail(place + ".skip", "expected [column, row] pairs");
                skip.emplace_back(cell[0].get<int>(), cell[1].get<int>());
            }
        AddGrid(tile, (*origin)[0].get<float>(), (*origin)[1].get<float>(), (*cells)[0].get<int>(),
                (*cells)[1].get<int>(), cellSize, y, skip, gridArea);
        // A malformed "skip" leaves the list empty and the grid is still added; the recorded error
        // then rejects the description here.
        return m_Error.empty();
    }

    bool strip(const json& value, const std::string& place, Tile& tile)
    {
        if (!value.is_object())
            return fail(place, "expected an object");
        Point start, step, across;
        int64_t count = 1;
        uint8_t stripArea = 0;
        // The three vectors must be given; count falls back to 1, which makes a single quad.
        if (!pointMember(value, "start", place, start, true) || !pointMember(value, "step", place, step, true) ||
            !pointMember(value, "across", place, across, true) || !integer(value, "count", place, 1, 65536, count) ||
            !area(value, place, stripArea))
            return false;
        AddStrip(tile, start, step, across, int(count), stripArea);
        // No list() call is involved, so every failure has already returned and m_Error needs no
        // test.
        return true;
    }

    bool connection(const json& value, const std::string& place, Connection& out)
    {
        if (!value.is_object())
            return fail(place, "expected an object");
        int64_t userId = 0;
        // The chain stops at the first failure, so userId is stored only after its range check.
        // The comma expression ends in true because the assignment's own value would turn a valid
        // userId of 0 into a failure.
        return pointMember(value, "start", place, out.start, true) && pointMember(value, "end", place, out.end, true) &&
               number(value, "radius", place, out.radius) && boolean(value, "bidirectional", place, out.bidirectional) &&
               area(value, place, out.area) && number(value, "cost", place, out.cost) &&
               integer(value, "userId", place, 0, 0xFFFFFFFFll, userId) && ((out.userId = uint32_t(userId)), true);
    }

    // Expands grids, then strips, then single polygons, whatever order the keys have in the JSON.
    // That fixed order decides the polygons' positions in the tile.
    bool tile(const json& value, const std::string& place, Tile& out)
    {
        if (!value.is_object())
            return fail(place, "expected an object");
        const auto cell = value.find("cell");
        if (cell != value.end())
        {
            if (!cell->is_array() || cell->size() != 2 || !(*cell)[0].is_number_integer() ||
                !(*cell)[1].is_number_integer())
                return fail(place + ".cell", "expected [x, y]");
            out.cellX = (*cell)[0].get<int>();
            out.cellY = (*cell)[1].get<int>();
        }
        // These starting values repeat the defaults in Tile and are always copied over them below,
        // so a default changed there has to be changed here too.
        int64_t layer = 0, slot = -1, salt = 1, links = -1;
        // For slot and linkCapacity, -1 may be written out and means the same as leaving the key
        // out.
        if (!integer(value, "layer", place, INT32_MIN, INT32_MAX, layer) ||
            !integer(value, "slot", place, -1, 65535, slot) || !integer(value, "salt", place, 1, 0x7FFFFFFF, salt) ||
            !integer(value, "linkCapacity", place, -1, 1 << 20, links))
            return false;
        out.layer = int(layer);
        out.slot = int(slot);
        out.salt = uint32_t(salt);
        out.linkCapacity = int(links);
        if (!number(value, "agentHeight", place, out.agentHeight) || !number(value, "agentRadius", place, out.agentRadius) ||
            !number(value, "maxClimb", place, out.maxClimb) || !number(value, "quantFactor", place, out.quantFactor) ||
            !boolean(value, "heightMesh", place, out.heightMesh) || !boolean(value, "boundsTree", place, out.boundsTree))
            return false;
        // Bounds come as a pair: giving only boundsMin for the first tile fails with
        // "tiles[0].boundsMax: is missing".
        if (value.contains("boundsMin") || value.contains("boundsMax"))
        {
            out.hasBounds = true;
            if (!pointMember(value, "boundsMin", place, out.boundsMin, true) ||
                !pointMember(value, "boundsMax", place, out.boundsMax, true))
                return false;
        }
        if (const json* grids = list(value, "grids", place))
            for (size_t i = 0; i < grids->size(); ++i)
                if (!grid((*grids)[i], place + ".grids[" + std::to_string(i) + "]", out))
                    return false;
        if (const json* strips = list(value, "strips", place))
            for (size_t i = 0; i < strips->size(); ++i)
                if (!strip((*strips)[i], place + ".strips[" + std::to_string(i) + "]", out))
                    return false;
        if (const json* polygons = list(value, "polygons", place))
            for (size_t i = 0; i < polygons->size(); ++i)
            {
                Polygon p;
                if (!polygon((*polygons)[i], place + ".polygons[" + std::to_string(i) + "]", p))
                    return false;
                out.polygons.push_back(p);
            }
        if (const json* connections = list(value, "connections", place))
            for (size_t i = 0; i < connections->size(); ++i)
            {
                Connection c;
                if (!connection((*connections)[i], place + ".connections[" + std::to_string(i) + "]", c))
                    return false;
                out.connections.push_back(c);
            }
        // Connections count because each becomes a polygon of its own. The test waits until
        // everything is expanded: a full 256 by 256 grid passes its own limit but gives 65536
        // quads and is refused here.
        if (out.polygons.size() + out.connections.size() > 0x7FFF)
            return fail(place, "more than 32767 polygons");
        return m_Error.empty();
    }

    // Keys that no reader asks for are ignored. A description without "tiles" is accepted and
    // gives an empty set.
    bool tileSet(const json& value, TileSet& out)
    {
        if (!value.is_object())
            return fail("description", "expected an object");
        const std::string place = "description";
        if (!pointMember(value, "origin", place, out.origin, false) || !number(value, "tileWidth", place, out.tileWidth) ||
            !number(value, "tileDepth", place, out.tileDepth))
            return false;
        // Written as a negated comparison so that a NaN would fail along with zero and negative
        // sizes.
        if (!(out.tileWidth > 0.0f) || !(out.tileDepth > 0.0f))
            return fail(place, "tileWidth and tileDepth must be above 0");
        // Zero is also the initial value in TileSet, so an explicit 0 and an absent key both ask
        // for the computed maximum.
        int64_t maxTiles = 0, maxPolygons = 0;
        if (!integer(value, "maxTiles", place, 0, INT32_MAX, maxTiles) ||
            !integer(value, "maxPolygons", place, 0, INT32_MAX, maxPolygons))
            return false;
        out.maxTiles = int(maxTiles);
        out.maxPolygons = int(maxPolygons);
        if (const json* tiles = list(value, "tiles", place))
            for (size_t i = 0; i < tiles->size(); ++i)
            {
                // A new tile for each entry, since tile() appends and relies on the defaults of
                // the struct.
                Tile t;
                if (!tile((*tiles)[i], "tiles[" + std::to_string(i) + "]", t))
                    return false;
                out.tiles.push_back(t);
            }
        return m_Error.empty();
    }

private:
    // Doubles as the failure flag for list(), whose null result alone does not tell an absent key
    // from a wrong type.
    std::string m_Error;
};
}  // namespace navtiledescription_detail

// Text that is not JSON leaves set as it was; a fault in the description leaves it reset and
// possibly partly filled, so callers should use set only after true. The error string is written
// only on failure.
bool ReadTileSetDescription(const std::string& jsonText, TileSet& set, std::string& error)
{
    using namespace navtiledescription_detail;
    // With exceptions switched off, a syntax error comes back as a discarded value instead of
    // being thrown.
    const json value = json::parse(jsonText, nullptr, false);
    if (value.is_discarded())
    {
        error = "description: not valid JSON";
        return false;
    }
    Reader reader;
    // Clears what the caller passed in, because the reader appends tiles and leaves absent keys at
    // their current values.
    set = TileSet();
    if (!reader.tileSet(value, set))
    {
        error = reader.error();
        return false;
    }
    return true;
}
}  // namespace navtiles
