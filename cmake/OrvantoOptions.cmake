# Compiler settings shared by every target of the project.
add_library(orvanto_options INTERFACE)
target_compile_options(orvanto_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
# GCC 12 reports std::string concatenations at -O3 as overlapping copies
# (a known false positive of -Wrestrict).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orvanto_options INTERFACE -Wno-restrict)
endif()
if(ORVANTO_WERROR)
  target_compile_options(orvanto_options INTERFACE -Werror)
endif()
if(ORVANTO_SANITIZE)
  target_compile_options(orvanto_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(orvanto_options INTERFACE -fsanitize=address,undefined)
endif()

# Image steps keep floating-point expressions exactly as written.
set(ORVANTO_EXACT_FP_FLAGS -ffp-contract=off)

# orvanto_add_gtest(NAME SOURCES... [LIBS ...]): one GoogleTest executable,
# registered with ctest case by case.
include(GoogleTest)
function(orvanto_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main orvanto_options)
  target_compile_definitions(${name} PRIVATE
    ORVANTO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTO_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
