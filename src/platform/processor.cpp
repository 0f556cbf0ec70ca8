// The processor's identification instruction and its time-stamp counter.
#include "platform/processor.h"

#if defined(__x86_64__)

#include <cpuid.h>

#include <array>
#include <bit>
#include <chrono>
#include <thread>

namespace {

// Describes the processor from its CPUID registers and a short timing of its time-stamp counter;
// on other architectures than x86-64 the description stays empty.
constexpr unsigned VENDOR_FUNCTION = 0, FEATURE_FUNCTION = 1, EXTENDED_FEATURE_FUNCTION = 0x80000001;
constexpr unsigned FAMILY_SHIFT = 8, FAMILY_MASK = 0xF;

// All zero for a function that the processor lacks.
struct Registers {
    unsigned a = 0, b = 0, c = 0, d = 0;
};

Registers Identify(unsigned function) {
    Registers registers;
    // For an unsupported function this fails without touching the registers, so their zeros stay
    // and its feature flags read as false.
    __get_cpuid(function, &registers.a, &registers.b, &registers.c, &registers.d);
    return registers;
}

std::string Vendor() {
    const Registers registers = Identify(VENDOR_FUNCTION);
    // The twelve letters lie in the order b, d, c, with no terminating zero, hence the explicit
    // end.
    const auto letters = std::bit_cast<std::array<char, 12>>(std::array{registers.b, registers.d, registers.c});
    return {letters.begin(), letters.end()};
}

int VID_MeasureCpuSpeed() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const uint64_t first_tick = __builtin_ia32_rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto ticks = static_cast<double>(__builtin_ia32_rdtsc() - first_tick);
    // Ticks per microsecond are megahertz: 6,000,000 ticks in 2,000 microseconds give 3000. The
    // time is measured because a sleep may overrun.
    return static_cast<int>(ticks / std::chrono::duration<double, std::micro>(Clock::now() - start).count());
}

} // namespace

ProcessorInfo Sys_DescribeProcessor() {
    const Registers features = Identify(FEATURE_FUNCTION), extended = Identify(EXTENDED_FEATURE_FUNCTION);
    // The shift comes before the mask: 0x306A9 becomes 0x306, then family 6.
    return {.vendor = Vendor(),
            .family = static_cast<int>(features.a >> FAMILY_SHIFT & FAMILY_MASK),
            .megahertz = VID_MeasureCpuSpeed(),
            .has_mmx = (features.d & bit_MMX) != 0,
            .has_mmx_extensions = (extended.d & bit_MMXEXT) != 0,
            .has_3dnow = (extended.d & bit_3DNOW) != 0,
            .has_3dnow_extensions = (extended.d & bit_3DNOWP) != 0};
}

#else

ProcessorInfo Sys_DescribeProcessor() {
    return {};
}

#endif
