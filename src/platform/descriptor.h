// Descriptors of open files, closed with their owners, and reads and writes at a position that go on until done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include <unistd.h>

// A descriptor that is closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int opened = -1) : value(opened) {}
    Descriptor(Descriptor&& other) noexcept : value(std::exchange(other.value, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(value, other.value);
        return *this;
    }
    ~Descriptor() {
        if (value >= 0)
            close(value);
    }

    int Get() const { return value; }

private:
    int value;
};

// Reads until `into` is full, the file ends, or reading fails; returns the count read.
size_t ReadAt(int descriptor, int64_t position, std::span<uint8_t> into);

// False unless every byte was written.
bool WriteAt(int descriptor, int64_t position, std::span<const uint8_t> bytes);
