# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(OpenGL_GL_PREFERENCE GLVND)

add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror)
# Physics and generated assets must come out the same on every processor, and text has the same bytes everywhere.
add_compile_options(-ffp-contract=off -fsigned-char -fno-math-errno)

if(ZELVO_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    add_compile_definitions(ZELVO_SANITIZE _GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

if(ZELVO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
