# Helpers that make one target per layer from the sources of its folder, so that adding a file
# never means editing a build script, while the dependencies between targets stay explicit.

# The root is the include root: headers are named by their path ("kivo/foundation/qx/qx_core.h").
set(KIVO_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/KivoBatches.cmake)

function(kivo_sources out_var)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    # A subfolder with a build script of its own makes a target of its own.
    file(GLOB_RECURSE own_scripts CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
    foreach(script IN LISTS own_scripts)
      get_filename_component(own_dir ${script} DIRECTORY)
      list(FILTER dir_sources EXCLUDE REGEX "^${own_dir}/")
    endforeach()
    list(APPEND found ${dir_sources})
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# kivo_source_commands(target source...): the sources that `target` compiles in batches, each as a
# compile of its own that only tools read, so that the build tree's compile_commands.json names
# every source, compiled as its batch is. `cmake --build build --target TARGET_sources` compiles
# them alone.
function(kivo_source_commands target)
  if(NOT ARGN)
    return()
  endif()
  set(companion ${target}_sources)
  add_library(${companion} OBJECT EXCLUDE_FROM_ALL ${ARGN})
  # The target's own properties, read when the build is generated, so that what a later
  # target_compile_definitions or set_target_properties gives the target reaches its sources too;
  # linking what it links brings those libraries' usage requirements (GoogleTest's
  # GTEST_HAS_PTHREAD).
  set(of $<TARGET_PROPERTY:${target},)
  set_target_properties(${companion} PROPERTIES INCLUDE_DIRECTORIES ${of}INCLUDE_DIRECTORIES>
                        COMPILE_DEFINITIONS ${of}COMPILE_DEFINITIONS>
                        COMPILE_OPTIONS ${of}COMPILE_OPTIONS>)
  target_link_libraries(${companion} PRIVATE ${of}LINK_LIBRARIES>)
  # An object library is compiled as a library's code. The target's kind decides instead: the
  # symbol that a shared library or an executable with exports defines, and position-independent
  # code for a program (-fPIE) or a library (-fPIC).
  set(type ${of}TYPE>)
  set(program $<STREQUAL:${type},EXECUTABLE>)
  set(library $<IN_LIST:${type},SHARED_LIBRARY$<SEMICOLON>MODULE_LIBRARY>)
  set(exports $<OR:${library},$<AND:${program},$<BOOL:${of}ENABLE_EXPORTS>>>>)
  set(symbol $<IF:$<BOOL:${of}DEFINE_SYMBOL>>,${of}DEFINE_SYMBOL>,${target}_EXPORTS>)
  target_compile_definitions(${companion} PRIVATE $<${exports}:${symbol}>)
  set(position $<IF:${program},${CMAKE_CXX_COMPILE_OPTIONS_PIE},${CMAKE_CXX_COMPILE_OPTIONS_PIC}>)
  set_target_properties(${companion} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${companion}
                         PRIVATE $<$<BOOL:${of}POSITION_INDEPENDENT_CODE>>:${position}>)
endfunction()

# A library made from the sources of its folders; a folder without sources yet gives an
# interface target, so that later targets can already name it.
function(kivo_library name type)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPENDS" ${ARGN})
  kivo_sources(sources ${ARG_DIRS})
  if(sources)
    kivo_batches(compiled ${name} ${sources})
    add_library(${name} ${type} ${compiled})
    target_include_directories(${name} PUBLIC ${KIVO_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    kivo_source_commands(${name} ${compiled_in_batches})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KIVO_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# kivo_layer(NAME DIRS dir... DEPENDS target...): a layer of the system, a static library of
# position-independent code that the add-in library folds in.
function(kivo_layer name)
  kivo_library(${name} STATIC ${ARGN})
endfunction()

# host_library(NAME DIRS dir... DEPENDS target...)
# Host platform pieces are shared libraries, so that their process state exists once however
# many modules of the process use them.
function(host_library name)
  kivo_library(${name} SHARED ${ARGN})
endfunction()

# Tests that run an outside program (LibreOffice, a browser) or a long generation each keep
# about one processor busy, and a LibreOffice or Chromium start-up slows down sharply beside
# others. Such a test counts as three eighths of `ctest -j`'s slots, at least one, so that on
# eight processors two run at once, beside light tests, instead of all of them crowding each
# other past their time limits, and on two they still run two at once rather than one after
# another with a processor idle. The Makefile passes the slots its ctest runs with.
set(KIVO_HEAVY_TEST_LABELS interop browser heavy)
if(NOT KIVO_TEST_JOBS)
  include(ProcessorCount)
  ProcessorCount(KIVO_TEST_JOBS)
endif()
math(EXPR KIVO_HEAVY_TEST_PROCESSORS "${KIVO_TEST_JOBS} * 3 / 8")
if(KIVO_HEAVY_TEST_PROCESSORS LESS 1)
  set(KIVO_HEAVY_TEST_PROCESSORS 1)
endif()

# kivo_test_load(OUT_VAR label...): the test properties that the labels call for.
function(kivo_test_load out_var)
  set(properties)
  foreach(label IN LISTS ARGN)
    if(label IN_LIST KIVO_HEAVY_TEST_LABELS)
      set(properties PROCESSORS ${KIVO_HEAVY_TEST_PROCESSORS})
    endif()
  endforeach()
  set(${out_var} ${properties} PARENT_SCOPE)
endfunction()

# kivo_test_program(NAME DIRS dir... DEPENDS target... [LABELS label...] [SHARDS n])
# One GoogleTest program per layer; every test case is its own CTest test so that failures
# are named and the run is parallel. Under AddressSanitizer a process takes about half a
# second of CPU to start, more than most test cases, so there each program runs as SHARDS
# shards of its cases (four unless given); a program whose cases take long under the sanitizers
# takes more, so that no shard holds up the pass or comes near its timeout on a loaded machine.
# The plain pass still runs every case in a process of its own.
function(kivo_test_program name)
  cmake_parse_arguments(ARG "" "SHARDS" "DIRS;DEPENDS;LABELS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  kivo_sources(sources ${ARG_DIRS})
  if(NOT sources)
    return()
  endif()
  kivo_batches(compiled ${name} ${sources})
  add_executable(${name} ${compiled})
  target_include_directories(${name} PRIVATE ${KIVO_INCLUDE_ROOT} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kivo_test_support GTest::gtest
                        GTest::gmock)
  kivo_source_commands(${name} ${compiled_in_batches})
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    kivo_test_load(load ${ARG_LABELS})
    list(APPEND properties LABELS "${ARG_LABELS}" ${load})
  endif()
  if(KIVO_SANITIZE)
    math(EXPR last_shard "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}.shard${shard} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.shard${shard} PROPERTIES ${properties} TIMEOUT 3600
                           ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES NO_PRETTY_TYPES
                       PROPERTIES ${properties})
endfunction()

# kivo_fast_allocator(target): the program allocates through mimalloc. A report is made of
# hundreds of small blocks per record, and glibc's malloc spends three times the instructions
# on them. Linked into the program, it replaces malloc for every library the program loads, and
# backs its memory with large OS pages from the program's first static initializer on, save in
# the long-lived studio, which returns what it frees. The program's
# host::allocator::returnFreedMemory is the allocator's own, or glibc's where the sanitizers
# bring theirs.
function(kivo_fast_allocator target)
  if(TARGET mimalloc)
    target_link_libraries(${target} PRIVATE mimalloc)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/host/allocator/large_os_pages.cpp
                   ${PROJECT_SOURCE_DIR}/host/allocator/return_freed_memory_mimalloc.cpp)
    # The other allocator's source, for the tools that read the compile database.
    if(NOT TARGET kivo_system_allocator_sources)
      add_library(kivo_system_allocator_sources OBJECT EXCLUDE_FROM_ALL
                  ${PROJECT_SOURCE_DIR}/host/allocator/return_freed_memory_system.cpp)
      target_include_directories(kivo_system_allocator_sources PRIVATE ${KIVO_INCLUDE_ROOT})
    endif()
  else()
    target_sources(${target}
                   PRIVATE ${PROJECT_SOURCE_DIR}/host/allocator/return_freed_memory_system.cpp)
  endif()
endfunction()
