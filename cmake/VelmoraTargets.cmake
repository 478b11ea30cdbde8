# velmora_add_library(NAME folder [ALONE file...] [DEPS target...]): one static, position-independent
# library per source folder; its sources are the folder's .cpp files. DEPS names every folder
# target whose headers the folder includes (the layering check holds it to that) and the outside
# libraries it uses. ALONE names the files (relative to the folder) that stay out of the batches
# where the library compiles in batches: their helpers share a name with another file's, or they
# open a namespace to the files after them.
function(velmora_add_library folder)
  cmake_parse_arguments(ARG "" "" "ALONE;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(alone ${ARG_ALONE})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${alone})
      message(FATAL_ERROR "${folder}/${alone} is to compile alone but does not exist")
    endif()
    set_property(SOURCE ${alone} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  add_library(velmora_${folder} STATIC ${sources})
  target_include_directories(velmora_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(velmora_${folder} PUBLIC ${ARG_DEPS})
  velmora_library_settings(velmora_${folder})
endfunction()

# What the code of libvelmora.so is compiled with in a release build. The folders that glue the library
# together and run once per request (networking, configuration, the core object, the services,
# geofencing, the Java bridge) take -Os, which takes about 250 kB off the stripped library against -O2
# for the first five. The bridge's files on a path that runs on every sighting or fix keep -O2
# (VELMORA_O2_SOURCES): the intake of beacon and sensor data, the location objects it hands to Java and
# the helpers they share; the rest of the bridge at -Os takes about 150 kB off. Content takes -O2: its
# converters, stores and venue caches run on every content update and lookup, and -Os slowed them by a
# tenth to a third; its data manager's flow at -Os still slowed the parse-and-store benchmark. The
# engines that the benchmarks time keep -O3, which their loops need. With g++, outside the sanitizer
# builds, the shared library is linked with link-time optimisation, which leaves out what the exported
# entry points do not reach, on at most 8 jobs, in 16 partitions rather than GCC's 128: a function that
# several partitions inline or clone is copied into each, and the fewer partitions keep 8 kB less of
# such copies (the stripped library 3 003 088 -> 2 994 888 bytes) for 2 s more of link (19 -> 21 s);
# one partition would drop a further 16 kB but make the link serial and three times as long. Each
# function keeps the level it was compiled with. The objects
# keep their machine code besides (fat), so that the tests and benchmarks link them as usual, without a
# link-time optimisation of their own (-fno-lto); only the shared library's link runs it.
set(VELMORA_SIZE_OPTIMIZED_FOLDERS network configuration core services geofence geofence_model simulated jni)
set(VELMORA_O2_FOLDERS content)
set(VELMORA_O2_SOURCES
    # The helpers that every native below goes through.
    jni/java_byte_array.cpp jni/java_bytes.cpp jni/java_call.cpp jni/java_enum.cpp jni/java_exception.cpp
    jni/java_global_reference.cpp jni/java_handle.cpp jni/java_listener.cpp jni/java_lists.cpp
    jni/java_lookup.cpp jni/java_model_class.cpp jni/java_object.cpp jni/java_string.cpp jni/jni_cache.cpp
    jni/native_guard.cpp jni/thread_attachment.cpp jni/utf_conversion.cpp
    # Beacon and sensor intake, and the fixes and points handed back to Java.
    jni/input/location_data_supplier_natives.cpp jni/input/location_data_supplier_wrapper.cpp
    jni/input/sensor_data_supplier_natives.cpp jni/input/sensor_data_supplier_wrapper.cpp
    jni/input/supplier_input_objects.cpp jni/positioning/calculated_location_natives.cpp
    jni/positioning/location_aware_objects.cpp jni/positioning/location_objects.cpp
    jni/positioning/position_manager_listener_wrapper.cpp jni/geometry/geometry_objects.cpp)
# In the engines' folders, the files that run once per call or per load, not the loops that the
# benchmarks time: the managers' request and list files, the graph manager and the conversions and
# stored rows of a site's graph, and what the store does once per database it opens (limiting the
# directory, deriving the page keys, registering the connection).
set(VELMORA_OS_SOURCES
    graph/graph_manager.cpp graph/internal_graph_helper.cpp graph_model/graph_storage.cpp
    pathfinding/path_manager.cpp pathfinding/path_manager_requests.cpp poi/poi_manager.cpp
    poi/poi_manager_loading.cpp poi/poi_manager_lists.cpp poi/poi_manager_queries.cpp
    positioning/position_manager_life_cycle.cpp storage/database_directory.cpp storage/derived_key_cache.cpp
    storage/sqlite_connection_registry.cpp)
set(VELMORA_LINK_TIME_OPTIMIZATION_OPTIONS "")
if(VELMORA_LINK_TIME_OPTIMIZATION)
  set(VELMORA_LINK_TIME_OPTIMIZATION_OPTIONS $<$<CONFIG:Release>:-flto=8$<SEMICOLON>-ffat-lto-objects>)
  add_link_options(
      $<IF:$<BOOL:$<TARGET_PROPERTY:VELMORA_LINK_TIME_OPTIMIZED>>,$<$<CONFIG:Release>:-flto=8$<SEMICOLON>--param=lto-partitions=16>,-fno-lto>)
endif()

# Relative relocations packed into a bitmap (DT_RELR) take a few kilobytes instead of 24 bytes each. The
# loader must know them (glibc 2.36, which the GNU linker then requires by version, so an older one
# refuses the library plainly); Android's loader knows them only from API level 30, so a phone build
# leaves them out.
include(CheckLinkerFlag)
if(NOT ANDROID)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" VELMORA_LINKER_PACKS_RELOCATIONS)
endif()

# The builds that do not ship (the sanitizer and debug builds) compile each folder library's files in
# batches (unity build), as the test programs are: the headers a folder's files share are then parsed
# once per batch. The release build compiles them one by one: its machine code is what ships and what
# the benchmarks time, and its files take levels of their own. A build through a compiler launcher
# does without, as the test programs do: editing one file would recompile its whole batch. Built from
# scratch, the library took about two fifths less CPU in the sanitize and ThreadSanitizer builds, a
# quarter to a third less in the clang build.
if(CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_BUILD_TYPE STREQUAL "Release")
  set(velmora_library_batch_default 0)
else()
  set(velmora_library_batch_default 8)
endif()
set(VELMORA_LIBRARY_BATCH_SIZE ${velmora_library_batch_default} CACHE STRING
    "How many files of a library folder compile as one outside release builds (0: each alone)")
if(VELMORA_LIBRARY_BATCH_SIZE GREATER 0 AND CMAKE_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "VELMORA_LIBRARY_BATCH_SIZE must be 0 in a release build, whose library files "
                      "are compiled one by one, each at its own level")
endif()

# velmora_source_level(folder level source...): the folder's files among the sources (paths under src/)
# take the level in a release build, after the folder's own; a listed file that does not exist fails
# the configuration, so the lists cannot go stale. Where the files compile in batches (never in a
# release build) the level is not set: a file with options of its own would be left out of them.
function(velmora_source_level folder level)
  foreach(source ${ARGN})
    if(source MATCHES "^${folder}/")
      set(path ${PROJECT_SOURCE_DIR}/src/${source})
      if(NOT EXISTS ${path})
        message(FATAL_ERROR "${source} is given its own optimisation level but does not exist")
      endif()
      if(VELMORA_LIBRARY_BATCH_SIZE EQUAL 0)
        set_property(SOURCE ${path} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Release>:${level}>)
      endif()
    endif()
  endforeach()
endfunction()

# velmora_library_settings(target): what every library that goes into libvelmora.so shares.
function(velmora_library_settings target)
  # Only the JNI entry points leave the shared library; sections of their own let the linker drop
  # what nothing reaches.
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections ${VELMORA_LINK_TIME_OPTIMIZATION_OPTIONS})
  string(REGEX REPLACE "^velmora_" "" folder ${target})
  if(folder IN_LIST VELMORA_SIZE_OPTIMIZED_FOLDERS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
    velmora_source_level(${folder} -O2 ${VELMORA_O2_SOURCES})
  elseif(folder IN_LIST VELMORA_O2_FOLDERS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  else()
    velmora_source_level(${folder} -Os ${VELMORA_OS_SOURCES})
  endif()
  if(VELMORA_LIBRARY_BATCH_SIZE GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_LIBRARY_BATCH_SIZE})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${target})
endfunction()

# velmora_add_shared_library(target [SOURCES file...]): libvelmora.so from every folder library,
# exporting only JNI_OnLoad, JNI_OnUnload and the Java_* natives.
function(velmora_add_shared_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
  # The objects go in whole, since nothing inside calls the natives; linking the libraries as well
  # brings their outside dependencies.
  set(objects "")
  foreach(library ${libraries})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_library(${target} SHARED ${PROJECT_SOURCE_DIR}/src/library.cpp ${ARG_SOURCES} ${objects})
  target_link_libraries(${target} PRIVATE ${libraries})
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${VELMORA_EXPORT_LIST})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${VELMORA_EXPORT_LIST}"
                      "LINKER:--gc-sections" "LINKER:--exclude-libs,ALL" "LINKER:--as-needed")
  target_compile_options(${target} PRIVATE ${VELMORA_LINK_TIME_OPTIMIZATION_OPTIONS})
  if(VELMORA_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:LINKER:-z,pack-relative-relocs>)
  endif()
  if(VELMORA_LINK_TIME_OPTIMIZATION)
    set_target_properties(${target} PROPERTIES VELMORA_LINK_TIME_OPTIMIZED ON)
  endif()
  # Every symbol resolved at link time, so a missing dependency fails the build, not the load; the
  # sanitizer runtimes are only there at run time.
  if(NOT VELMORA_SANITIZE AND NOT VELMORA_TSAN AND NOT VELMORA_FUZZ)
    target_link_options(${target} PRIVATE "LINKER:-z,defs")
  endif()
endfunction()

# velmora_write_layering(file): for the layering check, one line per folder target:
# "target<TAB>folder<TAB>folder targets it names<TAB>its include folders other than src/", folders
# relative to src/.
function(velmora_write_layering file)
  get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(text "")
  foreach(library ${libraries})
    get_target_property(dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH dir ${src} ${dir})
    get_target_property(links ${library} LINK_LIBRARIES)
    set(deps "")
    foreach(link ${links})
      if(link IN_LIST libraries)
        list(APPEND deps ${link})
      endif()
    endforeach()
    get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
    set(roots "")
    foreach(include ${includes})
      string(FIND "${include}" "${src}/" at)
      if(at EQUAL 0)
        file(RELATIVE_PATH root ${src} ${include})
        list(APPEND roots ${root})
      endif()
    endforeach()
    # The folders that the target's sources lie in (its own and any subfolder it adds sources from).
    get_target_property(sources ${library} SOURCES)
    set(source_dirs "")
    foreach(source ${sources})
      get_filename_component(source_dir ${source} DIRECTORY)
      if(IS_ABSOLUTE "${source_dir}")
        string(FIND "${source_dir}" "${src}/" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH source_dir ${src} ${source_dir})
          list(APPEND source_dirs ${source_dir})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES source_dirs)
    list(JOIN deps " " deps)
    list(JOIN roots " " roots)
    list(JOIN source_dirs " " source_dirs)
    string(APPEND text "${library}\t${dir}\t${deps}\t${roots}\t${source_dirs}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Precompiled headers for the test programs, compiled once by a program of their own that takes only
# what every test program takes (so its flags and macros hold for all of them). ccache would compile
# each file that uses them afresh rather than cache it, so a build through a compiler launcher does
# without.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(velmora_test_headers_default OFF)
else()
  set(velmora_test_headers_default ON)
endif()
option(VELMORA_PRECOMPILED_TEST_HEADERS "Precompile the headers common to the test programs"
       ${velmora_test_headers_default})

# velmora_test_compile_options(target): in the optimised builds the test programs' own code takes
# -O1: the library they test keeps its level, and at -O3 the tests took half as long again to compile.
function(velmora_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
endfunction()

# Each test program compiles its files in batches (unity build): the headers that every file of a
# folder includes, gtest's and the library's, are then parsed once per batch, not once per file. A
# build through a compiler launcher does without, as with the precompiled headers: editing one file
# would recompile its whole batch. No file is left out of the batches: the helpers in the test files'
# anonymous namespaces take names that no other file of the folder uses, so that any run of the
# folder's files compiles as one, wherever a new file shifts the batches. Batches of 16 or a whole
# folder at once saved no CPU that stood out of the machine's noise.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(velmora_test_batch_default 0)
else()
  set(velmora_test_batch_default 8)
endif()
set(VELMORA_TEST_BATCH_SIZE ${velmora_test_batch_default} CACHE STRING
    "How many test files of a program compile as one (0: each alone)")

# velmora_test_program_build_settings(program): what makes the test programs quicker to build.
function(velmora_test_program_build_settings program)
  velmora_test_compile_options(${program})
  if(VELMORA_TEST_BATCH_SIZE GREATER 0)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_TEST_BATCH_SIZE})
  endif()
  if(NOT VELMORA_PRECOMPILED_TEST_HEADERS)
    return()
  endif()
  set(owner velmora_precompiled_test_headers)
  if(NOT TARGET ${owner})
    set(source ${PROJECT_BINARY_DIR}/generated/precompiled_test_headers.cpp)
    # Written only when missing: a rewrite at every configure would rebuild the headers and every test.
    if(NOT EXISTS ${source})
      file(WRITE ${source} "")
    endif()
    add_executable(${owner} EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${owner} PRIVATE GTest::gtest_main)
    target_precompile_headers(${owner} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/precompiled_test_headers.h)
    velmora_test_compile_options(${owner})
  endif()
  target_precompile_headers(${program} REUSE_FROM ${owner})
endfunction()

# velmora_add_test_program(folder [CONCURRENT suite...] [DEPS target...]): one GoogleTest program per
# folder, its tests labelled with the folder. CONCURRENT names the test suites, as the program lists
# them (with any instantiation prefix, e.g. Kinds/AnyQueue), that drive several threads: their tests
# carry the label `concurrent` as well, which the ThreadSanitizer build runs, and the program joins the
# target velmora_concurrent_tests that builds every such program. A test added to a listed suite joins
# without further notice.
function(velmora_add_test_program folder)
  cmake_parse_arguments(ARG "" "" "CONCURRENT;DEPS" ${ARGN})
  set(program velmora_${folder}_tests)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE velmora_${folder} velmora_test_support GTest::gmock
                        GTest::gtest_main ${ARG_DEPS})
  velmora_test_program_build_settings(${program})
  if(NOT ARG_CONCURRENT)
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${folder})
    return()
  endif()
  # Two discoveries split the program's tests without overlap: the listed suites, then the rest.
  list(TRANSFORM ARG_CONCURRENT APPEND ".*" OUTPUT_VARIABLE patterns)
  list(JOIN patterns ":" filter)
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
                       TEST_LIST ${program}_CONCURRENT PROPERTIES TIMEOUT 300)
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filter}"
                       PROPERTIES TIMEOUT 300 LABELS ${folder})
  # Discovery passes its properties on as a flat list, which would split "folder;concurrent" into
  # two; so the two labels are set once the discovered tests are read.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${program}_concurrent_labels.cmake)
  file(WRITE ${labels_file}
       "if(${program}_CONCURRENT)\n"
       "  set_tests_properties(\${${program}_CONCURRENT} PROPERTIES LABELS \"${folder};concurrent\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  if(NOT TARGET velmora_concurrent_tests)
    add_custom_target(velmora_concurrent_tests)
  endif()
  add_dependencies(velmora_concurrent_tests ${program})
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
