# Every target is made of all the sources below one folder, so adding a file needs no change to the build.

function(zelvo_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes the static library zelvo_<folder>; further arguments are the libraries it stands on.
function(zelvo_library folder)
    zelvo_sources(sources ${folder})
    if(sources)
        add_library(zelvo_${folder} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(zelvo_${folder} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(zelvo_${folder} ${scope} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(zelvo_${folder} ${scope} ${ARGN})
endfunction()
