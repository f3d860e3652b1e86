// Hot paths of the engine core: per-frame calls against a plain virtual loop, named messages,
// sequences, template copies and tag look-ups. Run: build/release/bench/CoreBench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"

using namespace platform;

namespace {

// The methods do next to no work, so the timings show mainly what the engine spends on reaching
// them.
class Spinner : public Component {
    NR_COMPONENT(Spinner, Component)
public:
    void Update() override { angle += 1.5f; }
    void Hit(int d) { angle += static_cast<float>(d); }
    // Never finishes, so a started sequence has something to resume in every frame for as long as
    // the benchmark runs.
    Sequence Wait() {
        while (true) co_await NextFrame();
    }
    float angle = 0;
};
// Hit is registered under the name that BM_NamedMessage sends.
void Spinner::Reflect(TypeBuilder<Spinner>& b) { b.Message<&Spinner::Hit>("Hit").Field<&Spinner::angle>(); }

// Declared ahead of the Engine in each benchmark, so that log output to stderr is already off when
// the engine is built. It is not switched back on afterwards.
struct Quiet {
    Quiet() { Log::SetStderr(false); }
};

// The baseline: the same components, called through a plain loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Quiet q;
    Engine engine;
    std::vector<Component*> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(engine.CreateObject("S")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (Component* c : items) c->Update();
        // Makes the compiler treat the written angles as observed, so the updates cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    // Counts one item per component and frame, 10000 per iteration here, so the rate can be set
    // directly against BM_EngineFrameOfComponents.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

void BM_EngineFrameOfComponents(benchmark::State& state) {
    Quiet q;
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("S")->AddComponent<Spinner>();
    // Run before the timed loop so that one-time work of the first frames stays out of the result.
    engine.Run(3, 0.02f);
    for (auto _ : state) {
        engine.Step(0.0f); // a frame with no physics step: per-frame calls and bookkeeping only
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrameOfComponents)->Arg(10000);

void BM_NamedMessage(benchmark::State& state) {
    Quiet q;
    Engine engine;
    GameObject* o = engine.CreateObject("Target");
    // One timed send goes to an object with four Spinners; no item count is set, so the time is
    // per send and not per component.
    for (int i = 0; i < 4; ++i) o->AddComponent<Spinner>();
    for (auto _ : state) o->SendMessage("Hit", MessageArg(1));
}
BENCHMARK(BM_NamedMessage);

void BM_ResumeSequences(benchmark::State& state) {
    Quiet q;
    Engine engine;
    std::vector<Spinner*> all;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine.CreateObject("S")->AddComponent<Spinner>();
        s->SetEnabled(false); // time only the sequences
        s->StartSequence(s->Wait());
    }
    for (auto _ : state) engine.Step(0.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeSequences)->Arg(10000);

void BM_InstantiateAndDestroyTemplateOf10(benchmark::State& state) {
    Quiet q;
    Engine engine;
    // The scene text names its components by type, so Spinner has to be registered before the
    // objects are built.
    ComponentRegistry::Register<Spinner>();
    std::string text = R"({"objects": [{"name": "Root", "components": [{"type": "Spinner"}], "children": [)";
    // Nine children plus the root make ten objects with one Spinner each, which is the 10 in the
    // item count below.
    for (int i = 0; i < 9; ++i)
        text += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "components": [{"type": "Spinner"}]})";
    text += "]}]}";
    auto data = ParseSceneText(text, "bench", "bench");
    LoadContext ctx;
    auto built = engine.BuildObjects(data->objects, nullptr, ctx, true);
    const GameObject& proto = *built.front();
    for (auto _ : state) {
        GameObject* copy = engine.Instantiate(proto, {1, 2, 0}, Quat{});
        engine.Destroy(copy);
        // Each iteration is a full round of copy, destroy and one frame of zero length, so the
        // frame's cost is part of the result.
        engine.Step(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InstantiateAndDestroyTemplateOf10);

void BM_FindWithTag(benchmark::State& state) {
    Quiet q;
    Engine engine;
    // Sets up both extremes: a tag shared by 2000 objects and one held by a single object that is
    // created last.
    for (int i = 0; i < 2000; ++i) engine.CreateObject("Enemy" + std::to_string(i))->SetTag("Enemy");
    engine.CreateObject("Ship")->SetTag("Player");
    std::vector<GameObject*> out;
    // Room for more than the 2000 matches, and clear keeps the capacity, so the timed loop does
    // not measure the vector growing.
    out.reserve(4096);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.FindWithTag("Player"));
        out.clear();
        engine.FindGameObjectsWithTag("Enemy", out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FindWithTag);

} // namespace

BENCHMARK_MAIN();
