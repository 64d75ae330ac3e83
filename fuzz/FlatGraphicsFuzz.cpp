// The flat graphics' readers and geometry from arbitrary bytes: the sprite and UV tables, the
// localisation document's entries, node lists through ear clipping, the polygon tests and the
// collider band, and terrains' fill outlines closed against their bounds. The first byte picks the
// reader. Only the readers' own errors may come out; the geometry must stay within its sizes.
// What an input made is gone before the next one: script-level objects left over past a bound
// are a leak.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainBoundsHelper.h"
#include "Game/Levels/TerrainColliderBuilder.h"
#include "Game/Levels/TerrainFillBuilder.h"
#include "Game/Levels/TerrainGeometry.h"
#include "Game/Levels/Triangulator.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Platform/Managed/Collector.h"
#include "Platform/Managed/ObjectRegistry.h"
#include "Platform/Managed/SafePoint.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Ear clipping is cubic at worst: the fuzzer keeps its polygons small, the node count is covered by the band.
constexpr size_t kMaxClippedPoints = 256;
constexpr size_t kMaxNodes = 8192;
// Script-level objects that may stay alive after an input, beyond those after the first: what
// first uses keep (cached strings, statics). Leaked cycles pass it within a few hundred inputs.
constexpr size_t kMaxKeptObjects = 1024;

bool IsReaderError(const managed::ManagedException& thrown)
{
    managed::Class* klass = thrown.GetException()->GetClass();
    return klass->IsSubclassOf(managed::FormatException::StaticClass()) ||
           klass->IsSubclassOf(managed::OverflowException::StaticClass()) ||
           klass->IsSubclassOf(managed::ArgumentOutOfRangeException::StaticClass()) ||
           klass->IsSubclassOf(managed::NullReferenceException::StaticClass());
}

int Quiet(int, const char*, va_list) { return 0; }

// The terrain is a script component: the scripting engine is started once.
void StartScriptingOnce()
{
    static const bool s_Started = [] {
        SetConsolePrintHook(Quiet);
        StartScriptingEngineOnce();
        CreateScriptManager({kEngineAssemblyName});
        return true;
    }();
    (void)s_Started;
}

size_t CountLiveObjects()
{
    managed::SafePoint safePoint;
    size_t count = 0;
    managed::ObjectRegistry::ForEach([](managed::Object*, void* context) { ++*static_cast<size_t*>(context); }, &count);
    return count;
}

// Terrains and their helpers refer to each other: only a collection frees them, and the fuzzer runs
// inputs by the hundred thousand in one process.
void FreeWhatTheInputMade()
{
    managed::Collector::Collect();
    static const size_t s_AfterFirstInput = CountLiveObjects();
    if (CountLiveObjects() > s_AfterFirstInput + kMaxKeptObjects)
        std::abort();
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

// The document read as a load reads it, in the default language or another (the first byte).
void ReadLocalisation(const std::string& text)
{
    if (text.empty())
        return;
    StartScriptingOnce();
    Ref<managed::XmlDocument> document = managed::New<managed::XmlDocument>();
    try
    {
        document->LoadXml(managed::String::FromUtf8(text.substr(1)));
    }
    catch (const managed::ManagedException&)
    {
        return;  // not XML: the document's own error
    }
    Ref<Game::LocalizationManager> manager = managed::New<Game::LocalizationManager>();
    manager->defaultTexts = managed::New<Game::LocalizationManager::TextTable>();
    const bool firstLoad = (text[0] & 2) != 0;
    try
    {
        manager->ReadTexts(Game::LocalizationManager::RootElement(document),
                           managed::String::FromUtf8((text[0] & 1) != 0 ? "fr" : Game::LocalizationManager::kDefaultLanguage),
                           firstLoad);
    }
    catch (const managed::ManagedException& thrown)
    {
        if (!IsReaderError(thrown))
            std::abort();
    }
    if (!firstLoad && manager->defaultTexts->get_Count() != 0)
        std::abort();
    for (const auto& pair : *manager->texts)
        if (pair.Key.IsNull() || pair.Value.IsNull() || pair.Value->text.IsNull())
            std::abort();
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
float FloatAt(const uint8_t* data)
{
    float value = 0;
    std::memcpy(&value, data, 4);
    return value;
}

// A terrain from bytes (a flag byte for closed, the bounds as four floats, then nodes as float pairs)
// run as a rebuild does: nodes repaired, bounds grown, the fill outline closed against the bounds,
// then ear-clipped and banded. The outline adds at most the two snapped ends and the corners.
void RunFillOutline(const uint8_t* data, size_t size)
{
    if (size < 17)
        return;
    StartScriptingOnce();
    Ref<Game::Terrain2D> terrain = managed::New<Game::Terrain2D>();
    terrain->closed = (data[0] & 1) != 0;
    terrain->bounds = ZelvoEngine::Rect(FloatAt(data + 1), FloatAt(data + 5), FloatAt(data + 9), FloatAt(data + 13));
    for (size_t at = 17; at + 8 <= size && static_cast<size_t>(terrain->nodes->get_Count()) < kMaxNodes; at += 8)
        terrain->nodes->Add(managed::New<Game::TerrainNode>(FloatAt(data + at), FloatAt(data + at + 4)));
    const int32_t nodeCount = terrain->nodes->get_Count();
    if (nodeCount < 2)
        return;
    terrain->MakeHelpers();
    terrain->ValidateNodes();
    terrain->boundsHelper->FitToNodes();
    Ref<managed::List<Vector2>> outline = terrain->fillBuilder->BuildOutline();
    const int32_t count = outline->get_Count();
    if (count < 1 || count > nodeCount + 6)
        std::abort();
    if (static_cast<size_t>(count) <= kMaxClippedPoints)
    {
        Ref<managed::Array<int32_t>> triangles = Game::TerrainFillBuilder::FillTriangles(outline);
        if (triangles->GetLength() % 3 != 0 || triangles->GetLength() > 3 * count)
            std::abort();
        for (int32_t index : *triangles)
            if (index < 0 || index >= count)
                std::abort();
    }
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> band;
    Game::TerrainColliderBuilder::BandOf(outline, vertices, band);
    if (vertices->GetLength() != 2 * count || band->GetLength() != 6 * count)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Started before anything is counted, whichever reader comes first.
    StartScriptingOnce();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5)
    {
    case 0: ReadTables(text, false); break;
    case 1: ReadTables(text, true); break;
    case 2: ReadLocalisation(text); break;
    case 3: RunGeometry(data + 1, size - 1); break;
    default: RunFillOutline(data + 1, size - 1); break;
    }
    FreeWhatTheInputMade();
    return 0;
}
