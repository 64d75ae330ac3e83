#pragma once
// Builds navigation tile blocks ("DNAV" 13) and tile sets ("MSET" 1) from a description of their
// polygons. Vertices are shared by position; polygons are turned to the winding the tile mesh
// uses; internal neighbours come from shared edges and border codes from edges on the tile's
// bounds; each polygon gets a detail fan unless it gives its own detail; a bounds tree is built
// over the ground polygons when asked; off-mesh connections become two-vertex polygons after
// them.

#include <cstdint>
#include <string>
#include <vector>

namespace navtiles
{
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Polygon
{
    // 3 to 6 corners of a convex polygon, in either winding.
    std::vector<Point> points;
    uint8_t area = 0;
    // Default 1 << area.
    bool hasFlags = false;
    uint32_t flags = 0;
    // Own detail: extra vertices and triangles whose indices name the polygon's corners (below
    // its corner count) and then the extra vertices. Without it, a fan over the corners (in a
    // height-mesh tile over copies of the corners, as a height mesh names only its own vertices).
    bool hasDetail = false;
    std::vector<Point> detailVertices;
    std::vector<std::vector<uint16_t>> detailTriangles;
    // Stored as given instead of computed (one per corner, in the stored winding).
    std::vector<uint16_t> neighbours;
};

struct Connection
{
    Point start;
    Point end;
    float radius = 0.5f;
    bool bidirectional = true;
    uint8_t area = 0;
    float cost = -1.0f;
    uint32_t userId = 0;
};

struct Tile
{
    int cellX = 0;
    int cellY = 0;
    int layer = 0;
    // The tile-set entry's slot (default: its place in the list) and salt.
    int slot = -1;
    uint32_t salt = 1;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float maxClimb = 0.4f;
    bool heightMesh = false;
    bool boundsTree = false;
    // Default: the cell on x-z and the vertices' heights.
    bool hasBounds = false;
    Point boundsMin;
    Point boundsMax;
    // Default: as fine as the bounds allow, at most 100 units per metre.
    float quantFactor = 0.0f;
    // Default: one link per edge, four per border edge and four per connection, and some room.
    int linkCapacity = -1;
    std::vector<Polygon> polygons;
    std::vector<Connection> connections;
};

struct TileSet
{
    Point origin;
    float tileWidth = 10.0f;
    float tileDepth = 10.0f;
    // Defaults: the number of tiles (at least the largest slot + 1), and room for the largest tile.
    int maxTiles = 0;
    int maxPolygons = 0;
    std::vector<Tile> tiles;
};

// Quads of a grid on the plane at height y: columns x rows cells of cellSize from (minX, minZ),
// without the cells listed in skip ({column, row} pairs).
void AddGrid(Tile& tile, float minX, float minZ, int columns, int rows, float cellSize, float y,
             const std::vector<std::pair<int, int>>& skip = {}, uint8_t area = 0);
// count quads in a row: quad k spans start + k * step to start + (k + 1) * step, and across.
void AddStrip(Tile& tile, const Point& start, const Point& step, const Point& across, int count, uint8_t area = 0);

// The cell's bounds on x-z (y from the tile's vertices), or the described ones.
void TileBounds(const Tile& tile, const TileSet& set, float* boundsMin, float* boundsMax);
std::vector<uint8_t> BuildTileBlock(const Tile& tile, const TileSet& set);
std::vector<uint8_t> BuildTileSet(const TileSet& set);
// The maxima a set is written with (the described ones, or the defaults above).
void TileSetMaxima(const TileSet& set, int& maxTiles, int& maxPolygons);

// The JSON form (tools/NavTool/README.md): false with a message naming the place.
bool ReadTileSetDescription(const std::string& jsonText, TileSet& set, std::string& error);
}  // namespace navtiles
