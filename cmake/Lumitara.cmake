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
  add_library(${name} STATIC ${sources})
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
  add_library(tool_${ARG_NAME} STATIC ${sources})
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
endfunction()
