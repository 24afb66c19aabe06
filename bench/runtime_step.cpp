// Cost of one Runtime::Step over a scene shaped like a busy match screen: 2,000 objects in a
// few trees, each with a component that updates every frame, and 200 routines waiting (on time,
// a condition or the next frame). The budget is under 50 ns per object per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/IRenderer.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"

namespace {

constexpr int Objects = 2000;
constexpr int Routines = 200;

class Spinner : public rt::Component {
public:
    float angle = 0;

protected:
    void Update() override {
        angle += 90.f * GetRuntime().DeltaTime();
        if (angle > 360.f) angle -= 360.f;
    }
};

rt::Routine Waiter(int kind, int& wakeups) {
    for (;;) {
        switch (kind % 3) {
            case 0:
                co_await rt::Seconds{0.5f};
                break;
            case 1:
                co_await rt::Until{[&wakeups] { return (wakeups & 1023) == 1023; }};
                break;
            default:
                co_await rt::NextFrame{};
                break;
        }
        ++wakeups;
    }
}

void BuildScene(rt::Runtime& runtime, int& wakeups, bool withSprites) {
    // Twenty panels of a hundred objects, two levels deep, as seat panels and board cells are.
    rt::GameObject* parent = nullptr;
    for (int i = 0; i < Objects; ++i) {
        if (i % 100 == 0) parent = runtime.CreateObject("group" + std::to_string(i / 100));
        auto* o = runtime.CreateObject("cell" + std::to_string(i), parent);
        o->SetLocalPosition(float(i % 10) * 30.f, float(i % 100 / 10) * 30.f);
        o->SetSize(28, 28);
        auto* spinner = o->AddComponent<Spinner>();
        if (withSprites) o->AddComponent<rt::Sprite>("cell");
        if (i % (Objects / Routines) == 0) spinner->StartRoutine(Waiter(i, wakeups));
    }
}

class NullRenderer : public rt::IRenderer {
public:
    void Draw(const std::vector<rt::DrawCommand>& commands) override {
        benchmark::DoNotOptimize(commands.data());
    }
};

void BM_RuntimeStep(benchmark::State& state) {
    rt::Runtime runtime;
    int wakeups = 0;
    BuildScene(runtime, wakeups, false);
    runtime.Step(1.f / 60.f);  // Start runs once, outside the measurement
    for (auto _ : state) runtime.Step(1.f / 60.f);
    benchmark::DoNotOptimize(wakeups);
    // Seconds per object per frame; printed with an SI prefix ("20n" is 20 ns).
    state.counters["per_object"] = benchmark::Counter(
        double(Objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["routines"] = double(runtime.Routines().Count());
}
BENCHMARK(BM_RuntimeStep);

// The same scene drawn: every object a sprite in the draw list.
void BM_RuntimeStepDrawn(benchmark::State& state) {
    rt::Services services;
    services.renderer = std::make_unique<NullRenderer>();
    rt::Runtime runtime(std::move(services));
    int wakeups = 0;
    BuildScene(runtime, wakeups, true);
    runtime.Step(1.f / 60.f);
    for (auto _ : state) runtime.Step(1.f / 60.f);
    state.counters["per_object"] = benchmark::Counter(
        double(Objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RuntimeStepDrawn);

}  // namespace

BENCHMARK_MAIN();
