# Build helpers shared by every folder.
#
# Each library folder compiles every .cpp file it holds, so adding a source file
# needs no edit here; CONFIGURE_DEPENDS makes the build notice new files.

macro(kivo_apply_global_flags)
  add_compile_options(-Wall -Wextra -Wshadow -Wpedantic -Wnon-virtual-dtor -Wcast-qual -Wformat=2
                      -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports overlapping copies inside libstdc++'s string concatenation
    # ("x" + std::string) at -O3 that cannot happen (GCC bug 105329).
    add_compile_options(-Wno-restrict)
  endif()
  if(KIVO_WERROR)
    add_compile_options(-Werror)
  endif()
  if(KIVO_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      # With the sanitizers and any optimisation, GCC 12 reports members of std::regex's
      # states inside libstdc++ as maybe uninitialized, which they are not. The
      # optimised ThreadSanitizer build still reports the warning for the core.
      add_compile_options(-Wno-maybe-uninitialized)
    endif()
  elseif(KIVO_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(NOT KIVO_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KIVO_SANITIZE must be empty, 'address' or 'thread'")
  endif()
  if(KIVO_FUZZ)
    # Instrument the libraries for coverage; only the fuzz executables link the fuzzer's main.
    # Undefined behaviour ends the input as a crash does, so that libFuzzer keeps it: a
    # report the run recovers from would pass unseen.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
    # Threads' plumbing counts toward no input (the list says why). Ninja does not read the
    # list, so its hash goes into the flags, and a change to it compiles everything again
    # (ccache hashes it: kivo_use_compiler_cache).
    set(coverage_ignore ${PROJECT_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${coverage_ignore})
    file(MD5 ${coverage_ignore} coverage_ignore_hash)
    # The compile line names the list by its path from the build folder, where Ninja runs
    # every command: a full path would name the clone, and ccache (which keeps such paths
    # in its key) would find nothing of another clone's in the cache. Other generators run
    # commands in each folder's own build folder, so they get the full path.
    set(coverage_ignore_named ${coverage_ignore})
    if(CMAKE_GENERATOR MATCHES "Ninja")
      cmake_path(RELATIVE_PATH coverage_ignore BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE
                 coverage_ignore_named)
    endif()
    add_compile_options(-fsanitize-coverage-ignorelist=${coverage_ignore_named}
                        -DKIVO_COVERAGE_IGNORE=${coverage_ignore_hash})
    add_link_options(-fsanitize=address,undefined)
  endif()
endmacro()

# Compiles through ccache when it is installed, unless KIVO_COMPILER_CACHE is off (the
# Debian package's build: a distribution's build compiles every object itself). Paths
# are taken relative to the checkout and the build folder is not hashed, so clones in
# different folders share the cache.
macro(kivo_use_compiler_cache)
  if(KIVO_COMPILER_CACHE)
    find_program(KIVO_CCACHE ccache)
  endif()
  if(KIVO_COMPILER_CACHE AND KIVO_CCACHE)
    # The test programs compile with precompiled headers (kivo_test_headers): ccache
    # caches them, and the sources that use them, only when told to overlook the
    # header's compile time and the macros it defines.
    # With CCACHE_PCH_EXTSUM it keys them by what the header was made from
    # (kivo_test_headers), not by its bytes.
    # A hit still hashes every header its object read, the precompiled one (tens of
    # megabytes) among them; the inode cache (CCACHE_INODECACHE) keeps each file's hash
    # by its inode, size and times, so a header is hashed once for all the objects and
    # builds that read it, not once for each.
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
                 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                 CCACHE_PCH_EXTSUM=1 CCACHE_INODECACHE=1 ${KIVO_CCACHE})
    if(KIVO_FUZZ)
      # ccache does not read the fuzz build's coverage ignorelist (kivo_apply_global_flags),
      # and its key holds the list's path only as the compile line names it: it hashes the
      # list's bytes as an extra file, so that a changed list compiles everything again.
      list(INSERT launcher 3 CCACHE_EXTRAFILES=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # CMake hands Clang the precompiled header behind -Xclang, where ccache leaves its
      # full path in the key, so that no other clone finds the test sources in the cache.
      # Named by -include alone, the header is found beside it, under a path ccache
      # takes from the checkout's folder.
      set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
    endif()
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    # __FILE__ (in every test assertion) is a source's full path, found through the
    # checkout's include folder: it would name the checkout, and no other clone would
    # share the result.
    add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  endif()
endmacro()

# Links with lld when it is installed: the sanitizer builds' test programs are large,
# and lld links them several times faster than the default linker.
macro(kivo_use_fast_linker)
  find_program(KIVO_LLD ld.lld)
  if(KIVO_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endmacro()

# Makes each static library a thin archive, which names its objects where they lie
# instead of holding a copy: the sanitizer builds' objects take hundreds of megabytes,
# and a full archive would write them all a second time. Nothing installs a library.
macro(kivo_use_thin_archives)
  foreach(language IN ITEMS C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endmacro()

# kivo_library(<name> [DEPS <targets>...])
# A static library from every .cpp file in the calling folder.
function(kivo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kivo_gtest_groups(<target> [EACH_CASE] [SLOW] [GROUP_SIZE <n>] [LABELS <labels>...] [ENVIRONMENT <var=value>...]
#                   [UNTHREADED <suites>...])
# Registers the cases of GoogleTest program <target> with CTest, in groups: each test
# suite runs as one process (a large one in shares of KIVO_TEST_GROUP_SIZE cases, or of
# GROUP_SIZE for a program whose every case takes a second or more), named
# after the suite, so that a case does not pay the start of a process of its own (a
# quarter of a second under the sanitizers). The groups are found when the program is
# built (cmake/KivoTestGroups.cmake). A case that crashes is named with its signal and the
# cases after it run in a new process (tests/run-test-group). A program whose cases share
# global state or need a process each says EACH_CASE: each case then runs alone, as gtest_discover_tests
# registers it; so does every program with -DKIVO_TEST_EACH_CASE=ON. A program whose
# groups take far longer than most (its cases start programs, or wait) says SLOW: ctest
# then starts its groups first while it has no times of its own (a fresh build), so
# that they do not start last and run on alone when the rest are done. The suites
# UNTHREADED names run in groups of their own without the label "threaded", so that the
# ThreadSanitizer run leaves them out (cmake/KivoTestGroups.cmake says when).
set(KIVO_TEST_GROUP_SIZE 20 CACHE STRING "The most cases of one test suite that run in one process")
# The cost ctest is told of a SLOW program's groups (the others' is 0).
set(KIVO_SLOW_TEST_COST 10)
option(KIVO_TEST_EACH_CASE "Run every GoogleTest case in a process of its own" OFF)
function(kivo_gtest_groups target)
  cmake_parse_arguments(ARG "EACH_CASE;SLOW" "GROUP_SIZE" "LABELS;ENVIRONMENT;UNTHREADED" ${ARGN})
  kivo_test_headers(${target})
  set(group_size ${KIVO_TEST_GROUP_SIZE})
  if(ARG_GROUP_SIZE)
    set(group_size ${ARG_GROUP_SIZE})
  endif()
  set(cost 0)
  if(ARG_SLOW)
    set(cost ${KIVO_SLOW_TEST_COST})
  endif()
  if(ARG_EACH_CASE OR KIVO_TEST_EACH_CASE)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}" COST ${cost})
    return()
  endif()
  set(groups ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  list(JOIN ARG_LABELS "|" labels)
  list(JOIN ARG_ENVIRONMENT "|" environment)
  list(JOIN ARG_UNTHREADED "|" unthreaded)
  # The script's digest in the command makes a change to the script list the groups again.
  set(script ${PROJECT_SOURCE_DIR}/cmake/KivoTestGroups.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(MD5 ${script} digest)
  # Each group runs through tests/run-test-group, which names a case that crashes and
  # runs the cases after it in a new process. It starts once a group: the system's
  # python3 starts in hundredths of a second, a version manager's shim (pyenv) in seconds.
  find_program(KIVO_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS ${groups}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUT=${groups} -D DIGEST=${digest}
            -D GROUP_SIZE=${group_size} -D "LABELS=${labels}" -D "ENVIRONMENT=${environment}"
            -D "UNTHREADED=${unthreaded}" -D COST=${cost}
            -D "RUNNER=${KIVO_PYTHON}|${PROJECT_SOURCE_DIR}/tests/run-test-group" -P ${script}
    VERBATIM)
  # Until the program is built, one test says so.
  file(WRITE ${include}
       "if(EXISTS [==[${groups}]==])\n  include([==[${groups}]==])\nelse()\n"
       "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# kivo_test_headers(<target>)
# Compiles GoogleTest program <target> with GoogleTest's header precompiled: parsing it
# is most of a short test source's compile time. One precompiled header serves every
# program of a kind (with Qt, whose programs compile with other flags, or without), so
# it is made twice in a build, not once a program. Every GoogleTest program gets it
# through kivo_gtest_groups. Only unoptimized builds use it: GCC 12 then reports
# libstdc++'s inlined code as if it were ours (-Warray-bounds at -O2), which it does
# not without the precompiled header; the optimized builds are the ThreadSanitizer's,
# which builds a few programs beside the ASan tests.
function(kivo_test_headers target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(kind plain)
  if(libraries MATCHES "Qt6::")
    set(kind qt)
  endif()
  get_property(donor GLOBAL PROPERTY KIVO_TEST_HEADERS_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Clang stamps the header with its sources' times and refuses it when they differ,
      # as they do for a header ccache brings back from another clone's build.
      target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    set_property(GLOBAL PROPERTY KIVO_TEST_HEADERS_${kind} ${target})
    kivo_test_headers_checksum(${target} ${kind})
  endif()
endfunction()

# GCC writes a precompiled header differently each time it makes one (the file holds
# pointers), and ccache takes the header's bytes into the key of each source compiled
# with it, so a second clone would find none of them in the cache. ccache reads the
# file beside the header instead (CCACHE_PCH_EXTSUM), which this writes:
# what the header is made from, that is the compiler, the kind of program, the flags
# and GoogleTest's headers, without the clone's paths.
function(kivo_test_headers_checksum target kind)
  find_path(KIVO_GTEST_INCLUDE gtest/gtest.h)
  file(GLOB_RECURSE headers ${KIVO_GTEST_INCLUDE}/gtest/*.h ${KIVO_GTEST_INCLUDE}/gmock/*.h)
  set(digests "")
  foreach(header IN LISTS headers)
    file(SHA256 ${header} digest)
    string(APPEND digests "${digest}\n")
  endforeach()
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "prefix-map")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(content "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${kind}\n")
  string(APPEND content "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ${options}\n${digests}")
  set(extension pch)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(extension gch)
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.${extension}.sum
       CONTENT "${content}")
endfunction()

# kivo_test_suite(<name> [EACH_CASE] [SLOW] [GROUP_SIZE <n>] [DEPS <targets>...] [LABELS <labels>...]
#                 [PROGRAMS <name> <target>...] [UNTHREADED <suites>...])
# One GoogleTest executable from every .cpp file in the calling folder, its cases
# registered in groups (kivo_gtest_groups; EACH_CASE: one process a case; SLOW: its
# groups start first; GROUP_SIZE: the most cases of a group). PROGRAMS
# names the programs it starts, as for kivo_test_paths; UNTHREADED as for kivo_gtest_groups.
function(kivo_test_suite name)
  cmake_parse_arguments(ARG "EACH_CASE;SLOW" "GROUP_SIZE" "DEPS;LABELS;PROGRAMS;UNTHREADED" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  kivo_test_paths(${name} ${ARG_PROGRAMS})
  if("threaded" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY KIVO_THREADED_TEST_PROGRAMS ${name})
  endif()
  set(options "")
  foreach(option IN ITEMS EACH_CASE SLOW)
    if(ARG_${option})
      list(APPEND options ${option})
    endif()
  endforeach()
  if(ARG_GROUP_SIZE)
    list(APPEND options GROUP_SIZE ${ARG_GROUP_SIZE})
  endif()
  kivo_gtest_groups(${name} ${options} LABELS ${ARG_LABELS} UNTHREADED ${ARG_UNTHREADED})
endfunction()

# kivo_test_paths(<target> [<name> <program target>]...)
# Gives a test program the constants of tests/TestPaths.h: the checkout's folder, and
# under each <name> the path of a program it starts. They are written into one
# generated source file, so the test sources compile the same in every clone.
function(kivo_test_paths target)
  # The file declares each constant as tests/TestPaths.h does rather than include it: the
  # header's <string> took nearly all of the file's compile, paid in every clone.
  set(content "// Written by the build for ${target}.\n\n")
  string(APPEND content "namespace test_paths {\nextern const char* const SourceDir;\n"
                        "const char* const SourceDir = \"${PROJECT_SOURCE_DIR}\";\n")
  set(programs ${ARGN})
  while(programs)
    list(POP_FRONT programs name program)
    string(APPEND content "extern const char* const ${name};\nconst char* const ${name} = \"$<TARGET_FILE:${program}>\";\n")
    add_dependencies(${target} ${program})
  endwhile()
  string(APPEND content "}  // namespace test_paths\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
  target_sources(${target} PRIVATE ${file})
  # It lies in the build folder, so no unity batch takes it in (another clone then finds
  # the batches in the compiler cache). It differs in every clone, so it is compiled anew
  # there: without the test headers, which would take it a second.
  set_source_files_properties(${file} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
