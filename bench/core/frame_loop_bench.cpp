// What the engine itself costs: a frame over many components, and instantiating a template.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/prefab.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

double nanosecondsEach(std::chrono::steady_clock::time_point begin, int64_t items) {
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(items);
}

// Does a little work in update and fixedUpdate, as a typical small game component would.
class Mover : public ComponentOf<Mover> {
public:
    const char* typeName() const override { return "Mover"; }
    void fields(FieldVisitor& v) override { v("target", target); }
    void update() override {
        GameObject& o = gameObject();
        o.setLocalPosition(o.localPosition() + Vec3{0.001f, 0.0f, 0.0f});
    }
    void fixedUpdate() override { phase += 0.02f; }
    Ref<GameObject> target;
    float phase = 0.0f;
};

void BM_FrameWithComponents(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.createObject("o").addComponent<Mover>();
    world.frame(1.0f / 60.0f);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.frame(1.0f / 60.0f);
    // One frame at 60 Hz holds about one fixed step, so each component takes two hooks per frame.
    state.counters["ns_per_component"] = nanosecondsEach(begin, state.iterations() * count);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    World world;
    Prefab prefab("Bench/Twenty");
    GameObject& root = prefab.createObject("Root");
    root.addComponent<Mover>();
    for (int i = 1; i < 20; ++i) {
        GameObject& child = prefab.createObject("Part" + std::to_string(i), &root);
        child.addComponent<Mover>().target = Ref<GameObject>(root.shared_from_this());
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        GameObject& copy = world.instantiate(prefab);
        world.destroy(copy);
        world.frame(0.0f);
    }
    state.counters["ns_per_object"] = nanosecondsEach(begin, state.iterations() * 20);
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawline

BENCHMARK_MAIN();
