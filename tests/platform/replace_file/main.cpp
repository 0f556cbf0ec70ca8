// A program that replaces one file with the text on its input, so that a test can kill it at any step of the work.
#include "platform/replace.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: replace_file PATH < TEXT\n", stderr);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const bool replaced = Sys_ReplaceFile(argv[1], {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    std::puts(replaced ? "replaced" : "kept");
    return replaced ? 0 : 1;
}
