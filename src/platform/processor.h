// What the processor says of itself.
#pragma once

#include <string>

// A processor that cannot be asked leaves everything empty.
struct ProcessorInfo {
    std::string vendor;
    int family = 0;
    int megahertz = 0;
    bool has_mmx = false, has_mmx_extensions = false;
    bool has_3dnow = false, has_3dnow_extensions = false;
};

// Takes a few milliseconds, to measure the speed.
ProcessorInfo Sys_DescribeProcessor();
