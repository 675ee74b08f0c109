# The program folders of src/ and the library each makes. On the build's layering: keep.
set(PEWS_PROGRAM_FOLDERS
    "contrib_entry:pews_contrib_entry"
    "envelopes:pews_envelopes"
    "accounts:pews_accounts"
    "statements:pews_statements"
    "listing:pews_listing"
    "contrib_reports:pews_contrib_reports"
    "archive:pews_archive"
    "menus:pews_menus"
    "members:pews_members"
    "listing_display:pews_listing_display"
    "listing_print:pews_listing_print"
    "selection_giving:pews_selection_giving"
    "stand_ins:pews_stand_ins")

# Splits one "folder:library" entry of PEWS_PROGRAM_FOLDERS.
macro(pews_folder_entry entry dir_var lib_var)
  string(REPLACE ":" ";" _parts ${entry})
  list(GET _parts 0 ${dir_var})
  list(GET _parts 1 ${lib_var})
endmacro()

# Warnings are errors on our own targets only.
function(pews_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen (its bug
  # 105651); keep the warning, but do not let it stop a release build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# One library per folder: every .cpp of the folder except its main files (main.cpp, main_*.cpp).
# DEPS are the layers below.
function(pews_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main(_[a-z0-9]+)?\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  pews_set_warnings(${name})
endfunction()

# A program executable named as the system names it, from the folder's main-file.
function(pews_program name main)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  pews_set_warnings(${name})
  # The programs start each other from the folder that holds them: installed together.
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  # The C++ run-time linked in, for the loader's sake as curses (src/CMakeLists.txt).
  if(NOT PEWS_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# One test executable per folder of tests/: every *_test.cpp in it.
function(pews_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pews_test_support GTest::gmock GTest::gtest_main)
  pews_set_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "PEWS_BIN=${CMAKE_BINARY_DIR}/bin"
                       DISCOVERY_TIMEOUT 60)
endfunction()
