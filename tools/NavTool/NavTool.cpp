/*
 * Turns a JSON tile description into a binary tile set, or loads such a set and prints the polygon
 * path and corners between two points. RunNavTool picks the command by its first word and the
 * exact argument count, so Build and Path index their arguments without checking. Both return the
 * exit code, with results on out and errors on err. Path parses the points, loads the set, snaps
 * both points to polygons, searches, and then pulls the corners, each step using what the one
 * before it filled in.
 */
#include "tools/NavTool/NavTool.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "Platform/Files/AtomicFile.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace navtool_detail
{
// Passed both when the query is created and to each search step; Path repeats the step until the
// search is no longer running.
constexpr int kSearchNodes = 2048;
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 256;
// How far from a point its polygon is looked for.
const float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

const char* const kUsage =
    "usage: navtool build <description.json> <tile set>\n"
    "       navtool path <tile set> <x,y,z> <x,y,z>\n";

// Opened as binary because the same reader serves the JSON text and the tile set, whose bytes must
// arrive unchanged. An empty file succeeds with empty contents.
bool ReadFile(const std::string& path, std::string& contents)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Writes through a temporary file renamed into place, so a failed write leaves no half file.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    // Readable by the user alone, as the tool has always written them.
    files::AtomicFileOptions options;
    options.mode = 0600;
    files::FileError failure;
    if (files::ReplaceFile(path, bytes.data(), bytes.size(), failure, options))
        return true;
    // The temporary file is made beside the target, so a missing folder already fails at the open
    // step and gets its own message.
    error = failure.step == files::FileStep::Open ? "cannot create a file beside " + path : "cannot write " + path;
    return false;
}

// Accepts exactly three numbers with commas between: "1,0,1" passes, "1,0" fails for want of a
// second comma, and "1,0,1x" fails on the text left over. After a failure the point may be partly
// written.
bool ParsePoint(const std::string& text, float* point)
{
    std::istringstream stream(text);
    char comma1 = 0, comma2 = 0;
    stream >> point[0] >> comma1 >> point[1] >> comma2 >> point[2];
    // fail() is asked first, since skipping whitespace at the end of the text can itself set the
    // fail bit.
    return !stream.fail() && comma1 == ',' && comma2 == ',' && (stream >> std::ws).eof();
}

std::string FormatPoint(const float* p)
{
    return FormatString("%.3f %.3f %.3f", p[0], p[1], p[2]);
}

int Build(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    std::string text;
    if (!ReadFile(arguments[1], text))
    {
        err << "navtool: cannot read " << arguments[1] << "\n";
        return 1;
    }
    navtiles::TileSet set;
    std::string error;
    if (!navtiles::ReadTileSetDescription(text, set, error))
    {
        err << "navtool: " << arguments[1] << ": " << error << "\n";
        return 1;
    }
    // The whole set is built in memory first, so a bad description never touches the output file.
    const std::vector<uint8_t> bytes = navtiles::BuildTileSet(set);
    if (!WriteFile(arguments[2], bytes, error))
    {
        err << "navtool: " << error << "\n";
        return 1;
    }
    out << "wrote " << set.tiles.size() << " tiles (" << bytes.size() << " bytes) to " << arguments[2] << "\n";
    return 0;
}

// Owns both objects, so each return from Path frees them. The query goes first because it was
// created on the mesh.
class MeshAndQuery
{
public:
    ~MeshAndQuery()
    {
        dtDestroyNavMeshQuery(query);
        dtDestroyNavMesh(mesh);
    }
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
};

int Path(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    float start[3], end[3];
    // Points are checked before the file is read, so a malformed point is reported even when the
    // tile set is missing too.
    if (!ParsePoint(arguments[2], start) || !ParsePoint(arguments[3], end))
    {
        err << "navtool: points are given as x,y,z\n";
        return 1;
    }
    // Declared before the mesh's owner and so destroyed after it: the bytes handed to loadTileSet
    // last as long as the mesh does.
    std::string text;
    if (!ReadFile(arguments[1], text))
    {
        err << "navtool: cannot read " << arguments[1] << "\n";
        return 1;
    }
    MeshAndQuery loaded;
    loaded.mesh = dtCreateNavMesh();
    const dtQueryStatus status =
        loaded.mesh->loadTileSet(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
    if (dtStatusFailed(status))
    {
        err << "navtool: " << arguments[1] << " is no valid tile set (status " << FormatString("0x%08x", status) << ")\n";
        return 1;
    }
    loaded.query = dtCreateNavMeshQuery(loaded.mesh, kSearchNodes);
    const dtQueryFilter filter;
    // A reference still 0 after the lookup means that no polygon lies within the search extents.
    // When both are missing, the message names the start.
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    loaded.query->findNearestPoly(start, kSearchExtents, filter, &startRef, startPoint);
    loaded.query->findNearestPoly(end, kSearchExtents, filter, &endRef, endPoint);
    if (startRef == 0 || endRef == 0)
    {
        err << "navtool: no polygon near the " << (startRef == 0 ? "start" : "end") << "\n";
        return 1;
    }
    out << "start " << FormatString("0x%08x", startRef) << " at " << FormatPoint(startPoint) << "\n";
    out << "end " << FormatString("0x%08x", endRef) << " at " << FormatPoint(endPoint) << "\n";

    dtQueryStatus search = loaded.query->beginPathSearch(startRef, endRef, startPoint, endPoint, &filter);
    // The search runs in slices; the status that decides between failure and success is the one
    // finishPathSearch returns below.
    while (dtStatusRunning(search))
        search = loaded.query->stepPathSearch(kSearchNodes, nullptr);
    dtPolyRef path[kMaxPath];
    int pathCount = 0;
    search = loaded.query->finishPathSearch(path, &pathCount, kMaxPath);
    if (dtStatusFailed(search))
    {
        err << "navtool: the search failed\n";
        return 1;
    }
    // A path that stops short of the goal is still printed and still exits with 0; the mark is
    // what tells it apart.
    out << "polygons " << pathCount << (dtStatusHasDetail(search, kDetailPartialPath) ? " (partial)" : "") << ":";
    for (int i = 0; i < pathCount; ++i)
        out << FormatString(" 0x%08x", path[i]);
    out << "\n";

    float corners[kMaxCorners * 3];
    uint8_t flags[kMaxCorners];
    dtPolyRef cornerRefs[kMaxCorners];
    int cornerCount = 0;
    // Uses the snapped points, not the typed ones, because the path's first and last polygons were
    // found for those.
    loaded.query->pullStringPath(startPoint, endPoint, path, pathCount, corners, flags, cornerRefs, &cornerCount,
                                 kMaxCorners);
    out << "corners " << cornerCount << "\n";
    for (int i = 0; i < cornerCount; ++i)
    {
        out << "  " << FormatPoint(&corners[i * 3]);
        // The flags are bits, so one corner can carry several marks. Corner i has its coordinates
        // at i * 3.
        if (flags[i] & kCornerStart)
            out << " start";
        if (flags[i] & kCornerEnd)
            out << " end";
        if (flags[i] & kCornerOffMeshConnection)
            out << " off-mesh connection";
        out << "\n";
    }
    return 0;
}
}  // namespace navtool_detail

int RunNavTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    using namespace navtool_detail;
    // The count includes the command word: build takes two more arguments and path three. Anything
    // else, such as path with a single point, falls through to the usage text.
    if (arguments.size() == 3 && arguments[0] == "build")
        return Build(arguments, out, err);
    if (arguments.size() == 4 && arguments[0] == "path")
        return Path(arguments, out, err);
    err << kUsage;
    return 1;
}
