# Build helpers. Every folder under src/ that holds a CMakeLists.txt is one
# static library named after its path ("foundation/memory" -> foundation_memory).

set(LUMITARA_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)
set(LUMITARA_EMPTY_SOURCE ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)

# Target name of the library that lives in directory DIR (absolute).
function(lumitara_name_for_dir out dir root)
  file(RELATIVE_PATH rel ${root} ${dir})
  string(REPLACE "/" "_" name "${rel}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# lumitara_library([DEPS lib...] [EXCLUDE file...] [SOURCES extra...])
# Takes every .cpp of the current folder except the files named in EXCLUDE
# (backends chosen by the caller go in SOURCES).
function(lumitara_library)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  lumitara_name_for_dir(name ${CMAKE_CURRENT_SOURCE_DIR} ${LUMITARA_SRC_ROOT})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  list(APPEND sources ${ARG_SOURCES})
  if(NOT sources)
    set(sources ${LUMITARA_EMPTY_SOURCE})
  endif()
  add_library(${name} ${sources})
  target_include_directories(${name} PUBLIC ${LUMITARA_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# lumitara_tool(NAME name [DEPS lib...]): a writer of one of the engine's file
# formats. Its .cpp files except Main.cpp form the library tool_<name>, which
# tests link to build fixtures; Main.cpp, when present, is the command-line
# program <name>.
function(lumitara_tool)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp)
  if(NOT sources)
    set(sources ${LUMITARA_EMPTY_SOURCE})
  endif()
  add_library(tool_${ARG_NAME} ${sources})
  target_include_directories(tool_${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/tools ${LUMITARA_SRC_ROOT})
  target_link_libraries(tool_${ARG_NAME} PUBLIC ${ARG_DEPS} Threads::Threads)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp)
    add_executable(${ARG_NAME} Main.cpp)
    target_link_libraries(${ARG_NAME} PRIVATE tool_${ARG_NAME})
  endif()
endfunction()

# lumitara_bench(NAME name SOURCES file... DEPS lib...)
function(lumitara_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/tools)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  # The graphics system's start-up reads the sample disc's fonts (BenchSupport.h).
  target_compile_definitions(${ARG_NAME} PRIVATE LUMITARA_SAMPLE_FONTS="${CMAKE_BINARY_DIR}/sample_game/font")
  add_dependencies(${ARG_NAME} sample_disc)
endfunction()

# lumitara_add_fuzzer(NAME name SOURCES file... LIBS lib... SEED_COMMAND cmd... DICT file
#                     [SEED_DEPENDS file...])
# One fuzz target fuzz_<name> over a reader of outside data (see fuzz/README.md).
# SEED_COMMAND is run at build time with the seed directory appended as its last
# argument, and writes the seed corpus there (again when the writer or a
# SEED_DEPENDS file changes). In the fuzz build the target is a
# libFuzzer program; in every other build it links the replay main and is the
# test fuzz.<name>, which runs each seed and each input of fuzz/regressions/<name>/.
function(lumitara_add_fuzzer)
  cmake_parse_arguments(ARG "" "NAME;DICT" "SOURCES;LIBS;SEED_COMMAND;SEED_DEPENDS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_SEED_COMMAND)
    message(FATAL_ERROR "lumitara_add_fuzzer needs NAME, SOURCES and SEED_COMMAND")
  endif()
  set(target fuzz_${ARG_NAME})
  set(seeds ${LUMITARA_FUZZ_SEED_ROOT}/${ARG_NAME})
  set(regressions ${PROJECT_SOURCE_DIR}/fuzz/regressions/${ARG_NAME})

  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tools ${LUMITARA_SRC_ROOT})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(LUMITARA_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE fuzz_replay_main)
  endif()

  # The seed directory is written afresh whenever the writer changes.
  list(GET ARG_SEED_COMMAND 0 writer)
  set(writer_dep "")
  if(TARGET ${writer})
    set(writer_dep ${writer})
  endif()
  add_custom_command(
    OUTPUT ${seeds}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND ${ARG_SEED_COMMAND} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.stamp
    DEPENDS ${writer_dep} ${ARG_SEED_DEPENDS}
    COMMENT "Writing the seed corpus of fuzz_${ARG_NAME}"
    VERBATIM)
  add_custom_target(${target}_seeds ALL DEPENDS ${seeds}.stamp)
  add_dependencies(${target} ${target}_seeds)

  set(dict "")
  if(ARG_DICT)
    set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
  endif()
  # One line a target for `make fuzz`: name, program, seeds, regressions, dictionary.
  set_property(GLOBAL APPEND PROPERTY LUMITARA_FUZZERS
               "${ARG_NAME}|$<TARGET_FILE:${target}>|${seeds}|${regressions}|${dict}")

  if(NOT LUMITARA_FUZZ)
    add_test(NAME fuzz.${ARG_NAME} COMMAND ${target} ${seeds} ${regressions})
  endif()
endfunction()
