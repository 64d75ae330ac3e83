// The level's zone visuals and ambient scenery per frame, each beside its peer in the same run, in
// the demo's contraption level played headless (the player's own engine, objects and renderers):
//
// - ZoneFollow: the zone batcher's per-frame follow of 200 round zones (their visuals and outlines
//   are the 400 bones of one skinned mesh with two submeshes: 2 draw calls) against moving 200
//   separate mesh renderers and their 200 outline renderers (400 draw calls) the same way in a plain
//   loop: each fill to its zone's x and y with the zone's turn about z, each outline behind it,
//   turned and scaled alike. The zones turn a little between frames (not timed). Aim: at most 1.2
//   times.
// - SceneryMotion: 250 horizontal drifters and 250 hover objects, each behaviour's frame update,
//   against one plain loop moving the same 500 transforms by the same rules. Aim: at most 2 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/HorizontalDrifter.h"
#include "Game/Utility/HoverMotion.h"
#include "Game/Utility/ZoneDiscMesh.h"
#include "Game/Utility/ZoneVisualBatcher.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "bench/AlternatingPair.h"
#include "bench/DemoLevelShell.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using Clock = std::chrono::steady_clock;

// Laid out by ZoneFollow as 20 columns and 10 rows.
constexpr int kZones = 200;
constexpr int kDrifters = 250;
constexpr int kHoverers = 250;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// One level for the whole process, shared by both benchmarks and their repetitions. It is held by
// pointer so that main can destroy it at a chosen moment.
std::unique_ptr<demolevelshell::DemoShell>& Shell()
{
    static std::unique_ptr<demolevelshell::DemoShell> shell;
    return shell;
}

// Creates the level on the first call only. After a failed start the pointer stays set, so later
// calls don't try again but report the same error; a caller must return on false.
bool StartShell(benchmark::State& state)
{
    if (!Shell())
        Shell() = std::make_unique<demolevelshell::DemoShell>(10, std::vector<demolevelshell::Tap>{});
    if (!Shell()->IsRunning())
    {
        state.SkipWithError("the demo level did not start");
        return false;
    }
    return true;
}

// Keeps only the z Euler angle, in degrees, and drops any tilt about x or y: a zone turned by (0,
// 0, 30) gives 30 degrees about the forward axis.
Quaternion TurnAboutForward(const Quaternion& rotation)
{
    return Quaternion::AngleAxis(rotation.get_eulerAngles().z, Vector3(0, 0, 1));
}

// A separately drawn zone: a fill renderer and an outline renderer that follow the zone.
struct SeparateZone
{
    // `outlineWidth` is added to the fill's x and y scale, so a fill of scale 1 with width 0.3
    // gets an outline of scale 1.3.
    Ref<Transform> target, fill, outline;
    float outlineWidth;
};

// Returns just the transform. The caller has to destroy the object behind it, as ZoneFollow does
// after its loop.
Ref<Transform> RendererObject(const char* name, const Ref<ZelvoEngine::Mesh>& mesh)
{
    Ref<GameObject> object = GameObject::Create(Text(name));
    object->AddComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(mesh);
    object->AddComponent<ZelvoEngine::MeshRenderer>();
    return object->get_transform();
}

void FollowSeparately(const std::vector<SeparateZone>& zones)
{
    for (const SeparateZone& zone : zones)
    {
        const Vector3 target = zone.target->get_position();
        // x and y come from the zone, but the fill keeps its own z, so its drawing depth survives
        // the move.
        zone.fill->set_position(Vector3(target.x, target.y, zone.fill->get_position().z));
        zone.fill->set_rotation(TurnAboutForward(zone.target->get_rotation()));
        // The outline is derived from the fill's new position and turn, so the fill has to be
        // moved first; otherwise the outline would trail one frame behind. A zone at (3, 6) with
        // its fill at z 0 puts the outline at (3, 6, 0.5).
        zone.outline->set_position(zone.fill->get_position() + Vector3(0, 0, 0.5f));
        zone.outline->set_rotation(TurnAboutForward(zone.fill->get_rotation()));
        const Vector3 scale = zone.fill->get_localScale();
        zone.outline->set_localScale(Vector3(scale.x + zone.outlineWidth, scale.y + zone.outlineWidth, 1));
    }
}

void ZoneFollow(benchmark::State& state)
{
    if (!StartShell(state))
        return;
    // The batcher belongs to the running level, so it can be fetched only after StartShell has
    // succeeded. The clearing loop below runs from the last index down, so an entry leaving the
    // list doesn't shift those still to be visited.
    Ref<Game::ZoneVisualBatcher> batcher = Game::ZoneVisualBatcher::instance;
    if (!batcher || !batcher->zones)
    {
        state.SkipWithError("the demo level has no zone batcher");
        return;
    }
    // The level's own zones make way for the benchmark's.
    for (int32_t i = batcher->zones->get_Count() - 1; i >= 0; --i)
        ZelvoEngine::Object::DestroyImmediate(batcher->zones->get_Item(i)->get_gameObject().Get());
    std::vector<Ref<Transform>> zoneTransforms;
    for (int i = 0; i < kZones; ++i)
    {
        Ref<GameObject> object = GameObject::Create(Text("Bench Zone"));
        // Zones stand 3 units apart: i = 45 is column 5, row 2, at (15, 6).
        object->get_transform()->set_position(Vector3(float(i % 20) * 3, float(i / 20) * 3, 0));
        Ref<Game::ColliderSetup> zone = object->AddComponent<Game::ColliderSetup>();
        zone->segmentCount = 24;
        zone->active = true;
        zoneTransforms.push_back(object->get_transform());
    }
    // Runs once all the zones exist, since the visuals are made from them. The count check after
    // it catches both a zone without a visual and one left over from before.
    batcher->BuildVisuals();
    if (batcher->visuals->get_Count() != kZones)
    {
        state.SkipWithError("the batcher did not make one visual per zone");
        return;
    }

    std::vector<SeparateZone> separate;
    // The separate renderers share the first visual's mesh. Every benchmark zone has the same
    // segment count.
    Ref<ZelvoEngine::Mesh> disc = batcher->visuals->get_Item(0)->get_gameObject()->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    for (int i = 0; i < kZones; ++i)
        separate.push_back({zoneTransforms[size_t(i)], RendererObject("Fill", disc), RendererObject("Outline", disc), 0.3f});

    // Sums over the whole run, kept apart from the iteration time, which covers both sides
    // together.
    Clock::duration batchedTime{}, separateTime{};
    bool batchedFirst = true;
    float turn = 0;
    for (auto _ : state)
    {
        // One more degree per iteration, set before any clock is read. It gives both sides a
        // changed rotation to follow each time.
        turn += 1;
        for (const Ref<Transform>& zone : zoneTransforms)
            zone->set_rotation(Quaternion::Euler(0, 0, turn));
        Clock::duration batched{}, apart{};
        for (int side = 0; side < 2; ++side)
        {
            const Clock::time_point start = Clock::now();
            // With batchedFirst true, side 0 runs the batcher and side 1 the separate loop; with
            // it false, side 0 compares true with false and the order is reversed. Each side runs
            // exactly once either way.
            if ((side == 0) == batchedFirst)
            {
                batcher->FollowZones();
                batched = Clock::now() - start;
            }
            else
            {
                FollowSeparately(separate);
                apart = Clock::now() - start;
            }
        }
        // Swapping the order spreads the advantage of running second, with the zones' data already
        // in the cache, over both sides.
        batchedFirst = !batchedFirst;
        batchedTime += batched;
        separateTime += apart;
        // The reported time is the sum of the two sides; the separate figures are in the counters.
        state.SetIterationTime(Seconds(batched + apart));
    }
    // Avoids a division by zero should no iteration have run.
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["batched_us"] = Seconds(batchedTime) / runs * 1e6;
    state.counters["separate_us"] = Seconds(separateTime) / runs * 1e6;
    state.counters["ratio"] = Seconds(batchedTime) / Seconds(separateTime);
    // One skinned renderer with a submesh for the fills and one for the outlines, against one
    // renderer per fill and per outline.
    state.counters["batched_draws"] = double(batcher->skinnedRenderer->get_sharedMaterials()->GetLength());
    // A fill and an outline per zone: 400 for 200 zones.
    state.counters["separate_draws"] = double(2 * separate.size());
    // Without this, each repetition would leave 400 renderer objects in the shared level.
    for (const SeparateZone& zone : separate)
    {
        ZelvoEngine::Object::DestroyImmediate(zone.fill->get_gameObject().Get());
        ZelvoEngine::Object::DestroyImmediate(zone.outline->get_gameObject().Get());
    }
}

// The plain loop's state of one object: the same fields the behaviours keep.
struct PlainDrifter
{
    Ref<Transform> transform;
    float speed, bound;
};
struct PlainHoverer
{
    Ref<Transform> transform;
    // The starting values stay fixed; each frame's position and scale are computed from them and
    // the phases, which are in radians.
    Vector3 startPosition, startScale;
    float bobPhase, bobSpeed, bobAmplitude, pulsePhase, pulseSpeed, pulseAmplitude;
};

// Brings a phase that passes pi back by one full turn: 3.0 + 0.3 = 3.3 becomes about -2.98, with
// the same sine. It subtracts one turn at most, so a step must not exceed 2 pi for the result to
// stay within pi.
float Advance(float phase, float by)
{
    phase += by;
    return phase > 3.1415927f ? phase - 2 * 3.1415927f : phase;
}

void MovePlainly(std::vector<PlainDrifter>& drifters, std::vector<PlainHoverer>& hoverers)
{
    // Read once for all 500 objects.
    const float step = ZelvoEngine::Time::get_deltaTime();
    for (PlainDrifter& drifter : drifters)
    {
        // The wrap is centred on the parent, so every drifter must have one; SceneryMotion puts
        // them all under the band.
        const float centre = drifter.transform->get_parent()->get_position().x;
        Vector3 p = drifter.transform->get_position() + drifter.transform->get_right() * (drifter.speed * step);
        // Calls the behaviour's own Wrap, so both sides apply the same rule at the edges.
        p.x = Game::HorizontalDrifter::Wrap(p.x, centre, drifter.bound, 1);
        drifter.transform->set_position(p);
    }
    for (PlainHoverer& hoverer : hoverers)
    {
        hoverer.bobPhase = Advance(hoverer.bobPhase, step * hoverer.bobSpeed);
        // Offset from the start position, not the current one, so rounding errors don't build up.
        // An amplitude of 0.25 moves the object at most 0.25 to either side along its up axis.
        hoverer.transform->set_position(hoverer.startPosition +
                                        hoverer.transform->get_up() * (std::sin(hoverer.bobPhase) * hoverer.bobAmplitude));
        hoverer.pulsePhase = Advance(hoverer.pulsePhase, step * hoverer.pulseSpeed);
        // A start scale of 1 with amplitude 0.1 swings between 0.9 and 1.1.
        hoverer.transform->set_localScale(hoverer.startScale +
                                          hoverer.startScale * (std::sin(hoverer.pulsePhase) * hoverer.pulseAmplitude));
    }
}

void SceneryMotion(benchmark::State& state)
{
    if (!StartShell(state))
        return;
    // Common parent of all the benchmark's scenery, which gives the drifters their centre and lets
    // one call remove everything at the end.
    Ref<Transform> band = GameObject::Create(Text("Bench Band"))->get_transform();
    std::vector<Ref<Game::HorizontalDrifter>> drifters;
    std::vector<Ref<Game::HoverMotion>> hoverers;
    std::vector<PlainDrifter> plainDrifters;
    std::vector<PlainHoverer> plainHoverers;
    // Called twice per index, once for the behaviour and once for its plain twin, so both start
    // from the same place. The position is set after parenting and in world space: i = 120 gives
    // (20, 2, 10).
    auto child = [&band](int i) {
        Ref<Transform> transform = GameObject::Create(Text("Bench Scenery"))->get_transform();
        transform->set_parent(band);
        transform->set_position(Vector3(float(i % 50), float(i / 50), 10));
        return transform;
    };
    for (int i = 0; i < kDrifters; ++i)
    {
        Ref<Game::HorizontalDrifter> drifter = child(i)->get_gameObject()->AddComponent<Game::HorizontalDrifter>();
        // Set before Start, so Start runs with these values. The plain twin below repeats the same
        // speed and bound; change them together.
        drifter->speed = 0.5f;
        drifter->bound = 25;
        drifter->Start();
        drifters.push_back(drifter);
        plainDrifters.push_back({child(i), 0.5f, 25});
    }
    for (int i = 0; i < kHoverers; ++i)
    {
        Ref<Game::HoverMotion> hoverer = child(i)->get_gameObject()->AddComponent<Game::HoverMotion>();
        hoverer->bobAmplitude = 0.25f;
        hoverer->bobSpeed = 2;
        hoverer->pulseAmplitude = 0.1f;
        hoverer->pulseSpeed = 1;
        hoverer->Start();
        hoverers.push_back(hoverer);
        const Ref<Transform> plain = child(i);
        // Filled by position: bob phase 0, speed 2, amplitude 0.25, then pulse phase 1, speed 1,
        // amplitude 0.1. Speed precedes amplitude here, the reverse of the assignments above.
        plainHoverers.push_back({plain, plain->get_position(), plain->get_localScale(), 0, 2, 0.25f, 1, 1, 0.1f});
    }
    // Calls Update directly, so only these 500 behaviours are timed and not a whole engine frame.
    auto behaviours = [&] {
        for (const Ref<Game::HorizontalDrifter>& drifter : drifters)
            drifter->Update();
        for (const Ref<Game::HoverMotion>& hoverer : hoverers)
            hoverer->Update();
    };
    auto plainLoop = [&] { MovePlainly(plainDrifters, plainHoverers); };
    // The behaviours are `first` and the plain loop `second`, which makes the ratio the
    // behaviours' cost relative to the loop's.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, behaviours, plainLoop);
    state.counters["behaviours_us"] = times.first * 1e6;
    state.counters["plain_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
    // Takes the band's 1000 children with it, so the next repetition starts without them.
    ZelvoEngine::Object::DestroyImmediate(band->get_gameObject().Get());
}
}  // namespace

BENCHMARK(ZoneFollow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(SceneryMotion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Minimum);

// Written out in place of BENCHMARK_MAIN because the level must be torn down before main returns.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Destroys the level while other static objects still exist, instead of leaving it to static
    // destruction. If no benchmark ran, the pointer is null and reset does nothing.
    Shell().reset();
    benchmark::Shutdown();
    return 0;
}
