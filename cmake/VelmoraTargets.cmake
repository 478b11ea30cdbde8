# velmora_add_library(NAME folder [DEPS target...]): one static, position-independent
# library per source folder; its sources are the folder's .cpp files.
function(velmora_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(velmora_${folder} STATIC ${sources})
  target_include_directories(velmora_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(velmora_${folder} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES velmora_${folder})
endfunction()

# velmora_add_test_program(folder [DEPS target...]): one GoogleTest program per folder.
function(velmora_add_test_program folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(velmora_${folder}_tests ${sources})
  target_link_libraries(velmora_${folder}_tests PRIVATE velmora_${folder} velmora_test_support
                        GTest::gmock GTest::gtest_main ${ARG_DEPS})
  gtest_discover_tests(velmora_${folder}_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 LABELS ${folder})
endfunction()

set(VELMORA_FUZZ_SECONDS 40 CACHE STRING "How long each fuzz target runs in CTest")

# velmora_add_fuzz_target(name [DEPS target...]): a libFuzzer program run on its corpus in CTest.
function(velmora_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  # Runs on a scratch copy so the kept corpus only changes by hand; crashes found are kept as cases there.
  add_test(NAME fuzz_${name}
           COMMAND ${CMAKE_COMMAND} -E env sh -c
             "rm -rf '${work}' && mkdir -p '${work}' && cp -r '${corpus}/.' '${work}/' && \
              exec '$<TARGET_FILE:fuzz_${name}>' -max_total_time=${VELMORA_FUZZ_SECONDS} \
              -timeout=10 -rss_limit_mb=2048 -artifact_prefix='${work}/' '${work}'")
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()
