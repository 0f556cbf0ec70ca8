// Spreads independent jobs over the processor's cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace formats::bsp {

// Calls job(0) to job(count - 1) in any order and returns when all are done, passing on what they throw.
template <typename Job>
void ForEachInParallel(size_t count, const Job& job) {
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::future<void>> workers;
    for (size_t i = 1; i < std::min<size_t>(count, std::thread::hardware_concurrency()); i++)
        workers.push_back(std::async(std::launch::async, work));
    work();
    for (std::future<void>& worker : workers)
        worker.get();
}

} // namespace formats::bsp
