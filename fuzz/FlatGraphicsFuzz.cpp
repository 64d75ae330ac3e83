// The flat graphics' readers and geometry from arbitrary bytes: the sprite and UV tables, the
// localisation document's entries, and node lists through ear clipping, the polygon tests and the
// collider band. The first byte picks the reader. Only the readers' own errors may come out; the
// geometry must stay within its sizes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Levels/TerrainColliderBuilder.h"
#include "Game/Levels/TerrainGeometry.h"
#include "Game/Levels/Triangulator.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Platform/Managed/StandardExceptions.h"

namespace
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Ear clipping is cubic at worst: the fuzzer keeps its polygons small, the node count is covered by the band.
constexpr size_t kMaxClippedPoints = 256;
constexpr size_t kMaxNodes = 8192;

bool IsReaderError(const managed::ManagedException& thrown)
{
    managed::Class* klass = thrown.GetException()->GetClass();
    return klass->IsSubclassOf(managed::FormatException::StaticClass()) ||
           klass->IsSubclassOf(managed::OverflowException::StaticClass()) ||
           klass->IsSubclassOf(managed::ArgumentOutOfRangeException::StaticClass()) ||
           klass->IsSubclassOf(managed::NullReferenceException::StaticClass());
}

void ReadTables(const std::string& text, bool uvs)
{
    Ref<managed::String> decoded = managed::String::FromUtf8(text);
    Ref<Game::SpriteAtlas::SpriteList> list = managed::New<Game::SpriteAtlas::SpriteList>();
    try
    {
        if (uvs)
        {
            Game::SpriteAtlas::ReadSpriteTable(u"a\tnn\tc\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\nb\tnn\tc\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\n", *list);
            Game::SpriteAtlas::ReadUvTable(decoded->View(), *list);
        }
        else
        {
            Game::SpriteAtlas::ReadSpriteTable(decoded->View(), *list);
            for (int32_t i = 0; i < list->get_Count(); ++i)
                if (list->get_Item(i)->name.IsNull() || list->get_Item(i)->id->get_Length() == 0)
                    std::abort();
        }
    }
    catch (const managed::ManagedException& thrown)
    {
        if (!IsReaderError(thrown))
            std::abort();
    }
}

void ReadLocalisation(const std::string& text)
{
    Ref<managed::XmlDocument> document = managed::New<managed::XmlDocument>();
    try
    {
        document->LoadXml(managed::String::FromUtf8(text));
    }
    catch (const managed::ManagedException&)
    {
        return;  // not XML: the document's own error
    }
    Ref<managed::XmlElement> root = document->get_DocumentElement();
    if (root.IsNull())
        return;
    Ref<managed::Array<Ref<managed::XmlElement>>> elements = root->GetChildElements();
    for (const Ref<managed::XmlElement>& element : *elements)
    {
        try
        {
            Game::LocalizationManager::ParseEntry(element);
        }
        catch (const managed::ManagedException& thrown)
        {
            if (!IsReaderError(thrown))
                std::abort();
        }
    }
}

void RunGeometry(const uint8_t* data, size_t size)
{
    std::vector<Vector2> points;
    for (size_t at = 0; at + 8 <= size && points.size() < kMaxNodes; at += 8)
    {
        float x = 0, y = 0;
        std::memcpy(&x, data + at, 4);
        std::memcpy(&y, data + at + 4, 4);
        points.emplace_back(x, y);
    }
    Ref<managed::List<Vector2>> outline = managed::New<managed::List<Vector2>>();
    for (Vector2 point : points)
        outline->Add(point);
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> triangles;
    Game::TerrainColliderBuilder::BandOf(outline, vertices, triangles);
    const int32_t n = outline->get_Count();
    if (vertices->GetLength() != 2 * n || triangles->GetLength() != 6 * n)
        std::abort();
    for (int32_t index : *triangles)
        if (index < 0 || index >= 2 * n)
            std::abort();

    if (points.size() > kMaxClippedPoints)
        points.resize(kMaxClippedPoints);
    Ref<managed::Array<Vector2>> polygon = managed::Array<Vector2>::New(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        (*polygon)[static_cast<int32_t>(i)] = points[i];
    Ref<managed::List<int32_t>> indices = managed::New<Game::Triangulator>(polygon)->Triangulate();
    if (indices->get_Count() % 3 != 0 || indices->get_Count() > 3 * static_cast<int32_t>(points.size()))
        std::abort();
    for (int32_t index : *indices)
        if (index < 0 || index >= static_cast<int32_t>(points.size()))
            std::abort();
    if (!points.empty())
    {
        Game::TerrainGeometry::IsInsideConvex(polygon, points.front());
        Game::TerrainGeometry::PolygonCrossesSegment(polygon, points.front(), points.back());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4)
    {
    case 0: ReadTables(text, false); break;
    case 1: ReadTables(text, true); break;
    case 2: ReadLocalisation(text); break;
    default: RunGeometry(data + 1, size - 1); break;
    }
    return 0;
}
