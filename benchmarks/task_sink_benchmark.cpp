// The task system's cost per task, beside a plain mutex + condition variable queue doing the
// same work in the same run:
// - push_run: one thread pushes a task and runs it, over and over;
// - graph: one batch of a fan-out graph (root -> N tasks -> exit task) over 1 to 8 threads,
//   the main thread included, with empty tasks and with a little (256) or more (4096)
//   steps of work in each. Re-arming the graph between batches is not timed: the baseline
//   has no counts to re-arm.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/dispatching.h"
#include "engine/concurrent/run_batch.h"
#include "engine/concurrent/thread_aware_task_sink.h"
#include "engine/concurrent/thread_data.h"

namespace {

using namespace vyre::concurrent;

constexpr int k_graph_tasks = 10000;

void spin(int work) {
    std::uint32_t x = 1;
    for (int i = 0; i < work; ++i) {
        x = x * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(x);
    }
}

class empty_task : public task {
public:
    void run() override {}
};

class spin_node : public dispatching_task {
public:
    explicit spin_node(int work) : m_work(work) {}

protected:
    void execute() override { spin(m_work); }

private:
    int m_work;
};

class exit_node : public dispatching_task {
public:
    explicit exit_node(bool& loop_flag) : m_loop_flag(loop_flag) {}
    bool has_thread_affinity() const override { return true; }

protected:
    void execute() override { m_loop_flag = false; }

private:
    bool& m_loop_flag;
};

// The baseline: one deque under one mutex, one condition variable for work, one for the end
// of a batch; the calling thread takes part as the task system's main thread does.
class mutex_queue_pool {
public:
    explicit mutex_queue_pool(int threads) {
        for (int i = 1; i < threads; ++i) {
            m_workers.emplace_back([this] { work(); });
        }
    }

    ~mutex_queue_pool() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_work_ready.notify_all();
        for (auto& worker : m_workers) {
            worker.join();
        }
    }

    void push(std::shared_ptr<task> pushed) {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(pushed));
            ++m_pending;
        }
        m_work_ready.notify_one();
    }

    // Runs tasks on the calling thread until every pushed task has finished.
    void run_until_done() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_tasks.empty()) {
                run_front(lock);
            } else if (m_pending == 0) {
                return;
            } else {
                m_done.wait(lock);
            }
        }
    }

    bool run_one() {
        std::unique_lock lock(m_mutex);
        if (m_tasks.empty()) {
            return false;
        }
        run_front(lock);
        return true;
    }

private:
    void run_front(std::unique_lock<std::mutex>& lock) {
        auto next = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        next->run();
        next.reset();
        lock.lock();
        if (--m_pending == 0) {
            m_done.notify_all();
        }
    }

    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work_ready.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_stop) {
                return;
            }
            run_front(lock);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work_ready;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<task>> m_tasks;
    std::int64_t m_pending = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

class spin_task : public task {
public:
    spin_task(int work, mutex_queue_pool& pool, const std::vector<std::shared_ptr<task>>* fan_out)
        : m_work(work), m_pool(pool), m_fan_out(fan_out) {}
    void run() override {
        spin(m_work);
        if (m_fan_out != nullptr) {
            for (const auto& child : *m_fan_out) {
                m_pool.push(child);
            }
        }
    }

private:
    int m_work;
    mutex_queue_pool& m_pool;
    const std::vector<std::shared_ptr<task>>* m_fan_out;
};

void per_task(benchmark::State& state, std::int64_t tasks_per_iteration) {
    state.SetItemsProcessed(state.iterations() * tasks_per_iteration);
    state.counters["ns_per_task"] = benchmark::Counter(
        static_cast<double>(state.iterations() * tasks_per_iteration),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void push_run_sink(benchmark::State& state) {
    thread_aware_task_sink sink(1);
    const std::shared_ptr<task> pushed = std::make_shared<empty_task>();
    const thread_data& record = thread_data::current();
    const auto allocated_before = record.nodes_allocated();
    for (auto _ : state) {
        sink.push(pushed);
        sink.run_one(false);
    }
    per_task(state, 1);
    // Nodes come back to this thread's free list, so none is allocated once it holds some.
    state.counters["node_mallocs"] =
        static_cast<double>(record.nodes_allocated() - allocated_before);
}

void push_run_mutex_queue(benchmark::State& state) {
    mutex_queue_pool pool(1);
    const std::shared_ptr<task> pushed = std::make_shared<empty_task>();
    for (auto _ : state) {
        pool.push(pushed);
        pool.run_one();
    }
    per_task(state, 1);
}

void graph_sink(benchmark::State& state) {
    const auto threads = static_cast<std::uint64_t>(state.range(0));
    const int work = static_cast<int>(state.range(1));
    vyre::graphics::concurrency_tools tools(threads);
    bool loop = true;
    auto exit = std::make_shared<exit_node>(loop);
    auto root = std::make_shared<spin_node>(work);
    for (int i = 0; i < k_graph_tasks; ++i) {
        auto child = std::make_shared<spin_node>(work);
        root->add_dependant(child);
        child->add_dependant(exit);
    }
    const std::shared_ptr<dispatching_task> roots[] = {root};
    bool first = true;
    for (auto _ : state) {
        if (!first) {
            state.PauseTiming();
            root->mark();
            state.ResumeTiming();
        }
        first = false;
        run_batch(tools, roots, loop);
    }
    per_task(state, k_graph_tasks + 2);
}

void graph_mutex_queue(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const int work = static_cast<int>(state.range(1));
    mutex_queue_pool pool(threads);
    std::vector<std::shared_ptr<task>> children;
    for (int i = 0; i < k_graph_tasks; ++i) {
        children.push_back(std::make_shared<spin_task>(work, pool, nullptr));
    }
    children.push_back(std::make_shared<spin_task>(0, pool, nullptr));
    const auto root = std::make_shared<spin_task>(work, pool, &children);
    for (auto _ : state) {
        pool.push(root);
        pool.run_until_done();
    }
    per_task(state, k_graph_tasks + 2);
}

BENCHMARK(push_run_sink);
BENCHMARK(push_run_mutex_queue);
BENCHMARK(graph_sink)
    ->ArgNames({"threads", "work"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 256, 4096}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(graph_mutex_queue)
    ->ArgNames({"threads", "work"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 256, 4096}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The calling thread takes part in every batch, so it needs its task-system record.
    thread_data::get_or_create();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    thread_data::destroy_current();
    return 0;
}
