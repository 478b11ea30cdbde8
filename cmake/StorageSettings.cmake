# Build settings of the local storage: the built-in material of the storage key and the page codec's
# key-derivation constants. The values here are development defaults; a product build passes its own
# with -D, and every build that has to read databases written by another build uses the same values.
# The code sees them only through the configured header storage/storage_settings.h.

set(VELMORA_STORAGE_KEY_PIECE_1
    "dk9Q9ibcmaF4rglF6XQsLs7FlMMdalbhmKILhn1BetFnKAKLAXG0duO9vs72VQOTQI7O833vYG1Np0E5nlu76n6SVAnPMhDbEvay3qnCtgAFd84zxPiZBabf"
    CACHE STRING "Storage key material, piece 1 (120 letters and digits)")
set(VELMORA_STORAGE_KEY_PIECE_2
    "tENn7htIYdUWpMAEWm2EEsQO4jxne6LnbC85cPjsHLZw5xw1yXgwtaK5H62lI4BQgeBvgGOsI4T5UEgYk8OW83XI9mTv3iRP2JN7D8IZGdCJzVruOlwncJ0j"
    CACHE STRING "Storage key material, piece 2 (120 letters and digits)")
set(VELMORA_STORAGE_KEY_PIECE_3
    "1zYy2akIJZzk1vtOAso42QxGkUKF6nfSm6QFCUggF2Sj3Ek2d56lntCm9VKxhVaE2dciGzB13VSWo5fmx4xJyIIXWSAZbUH3nSh0q1D5PqQmb7EF9pD8fSOE"
    CACHE STRING "Storage key material, piece 3 (120 letters and digits)")
set(VELMORA_STORAGE_KEY_PIECE_4
    "wui8rzp0vUwf6xfRdZSgrAht5XCfCRJm06363ecxUI55t1d4pcV9JI3oa62h86FgwRi7TG7PSo1Q3VPnJtyXHppdA5Day8berkfQ5HxKdPJ7pzjLraQFugwy"
    CACHE STRING "Storage key material, piece 4 (120 letters and digits)")
set(VELMORA_STORAGE_KEY_PIECE_5
    "wUKWU5sHoQOkiexQXj7QuIHN1eL6io7KAz1fMCNF11Ju8sQt1sHQ7eELyZrpuvjxq3iUmD4ZQQZTnGrG7lMbmKOxlAhPZCYmdovRRjkxp1IEfXP8Koj5ls6g"
    CACHE STRING "Storage key material, piece 5 (120 letters and digits)")
set(VELMORA_STORAGE_KEY_PIECE_6
    "yQTjEDUpAY5mWgArETYGcpfybjcur99dSEtmN2jmNtueSanyiKc01VS0AU7SsAgEbmq4cdJLaAKwkTBRUDtu5dMlB4K39PH052pfL2aHGCx80aL1aDI03NNB"
    CACHE STRING "Storage key material, piece 6 (120 letters and digits)")
set(VELMORA_PAGE_CODEC_SALT "Atmx3u4C"
    CACHE STRING "Salt of the page codec's key derivation (8 letters and digits)")
set(VELMORA_PAGE_CODEC_ITERATIONS 10000
    CACHE STRING "PBKDF2 iterations of the page codec's key derivation")

# A wrong value would only show as databases that cannot be read, so it fails the configure step instead.
foreach(piece RANGE 1 6)
  if(NOT VELMORA_STORAGE_KEY_PIECE_${piece} MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "VELMORA_STORAGE_KEY_PIECE_${piece} must hold letters and digits only")
  endif()
  string(LENGTH "${VELMORA_STORAGE_KEY_PIECE_${piece}}" length)
  if(NOT length EQUAL 120)
    message(FATAL_ERROR "VELMORA_STORAGE_KEY_PIECE_${piece} must be 120 characters long, not ${length}")
  endif()
endforeach()
string(LENGTH "${VELMORA_PAGE_CODEC_SALT}" length)
if(NOT VELMORA_PAGE_CODEC_SALT MATCHES "^[A-Za-z0-9]+$" OR NOT length EQUAL 8)
  message(FATAL_ERROR "VELMORA_PAGE_CODEC_SALT must be 8 letters and digits")
endif()
if(NOT VELMORA_PAGE_CODEC_ITERATIONS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "VELMORA_PAGE_CODEC_ITERATIONS must be a positive whole number")
endif()

# velmora_storage_settings: an interface target whose include directory holds the configured header.
set(storage_settings_dir ${PROJECT_BINARY_DIR}/generated/storage_settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/storage_settings.h.in
               ${storage_settings_dir}/storage/storage_settings.h @ONLY)
add_library(velmora_storage_settings INTERFACE)
target_include_directories(velmora_storage_settings INTERFACE ${storage_settings_dir})
