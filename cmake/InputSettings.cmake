# Build settings of the beacon input: the bit permutation of the scramble operation, which must be the
# one the deployment's beacons use. The value here is a development default (an involution, so that
# encoding undoes decoding); a product build passes its own with -D. The code sees it only through the
# configured header input_model/input_settings.h.

set(VELMORA_SCRAMBLE_PERMUTATION
    "19,6,27,12,30,9,1,24,17,5,22,28,3,31,20,25,16,8,26,0,14,29,10,23,7,15,18,2,11,21,4,13"
    CACHE STRING "Scramble permutation: 32 comma-separated bit positions, entry i the target of bit i")

# A wrong table would only show as beacons that never decode, so it fails the configure step instead.
string(REPLACE "," ";" scramble_entries "${VELMORA_SCRAMBLE_PERMUTATION}")
list(LENGTH scramble_entries scramble_count)
if(NOT scramble_count EQUAL 32)
  message(FATAL_ERROR "VELMORA_SCRAMBLE_PERMUTATION must hold 32 entries, not ${scramble_count}")
endif()
set(scramble_seen "")
foreach(entry ${scramble_entries})
  string(STRIP "${entry}" entry)
  if(NOT entry MATCHES "^[0-9]+$" OR entry GREATER 31)
    message(FATAL_ERROR "VELMORA_SCRAMBLE_PERMUTATION entries must be bit positions 0 to 31, not '${entry}'")
  endif()
  list(FIND scramble_seen ${entry} found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "VELMORA_SCRAMBLE_PERMUTATION names bit ${entry} twice: it must be a permutation")
  endif()
  list(APPEND scramble_seen ${entry})
endforeach()
string(REPLACE ";" ", " VELMORA_SCRAMBLE_PERMUTATION_LIST "${scramble_seen}")

# velmora_input_settings: an interface target whose include directory holds the configured header.
set(input_settings_dir ${PROJECT_BINARY_DIR}/generated/input_settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/input_settings.h.in
               ${input_settings_dir}/input_model/input_settings.h @ONLY)
add_library(velmora_input_settings INTERFACE)
target_include_directories(velmora_input_settings INTERFACE ${input_settings_dir})
