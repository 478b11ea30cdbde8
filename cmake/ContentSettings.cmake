# Build settings of the offline content package: how many passes over its JSON entries the package
# digest makes. The library verifies packages with it and the package maker signs them with it, so both
# read it from here; a package made under another count fails verification.
# And how much a package may unpack to: a package over any limit is refused whole. The package is read
# while the start parameters are applied, before any downloaded configuration, so these are build
# settings; the defaults lie far above a real site's package.
# The code sees it only through the configured header content/content_settings.h.

set(VELMORA_PACKAGE_DIGEST_PASSES 3
    CACHE STRING "Passes over the JSON entries of the offline content package's digest")
if(NOT VELMORA_PACKAGE_DIGEST_PASSES MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "VELMORA_PACKAGE_DIGEST_PASSES must be a positive whole number")
endif()

set(VELMORA_PACKAGE_MAX_ENTRY_BYTES 67108864
    CACHE STRING "Inflated bytes one entry of the offline content package may hold (declared or actual)")
set(VELMORA_PACKAGE_MAX_TOTAL_BYTES 268435456
    CACHE STRING "Inflated bytes all entries of the offline content package may hold together")
set(VELMORA_PACKAGE_MAX_ENTRIES 100000 CACHE STRING "Entries the offline content package may hold")
set(VELMORA_PACKAGE_MAX_SIGNATURE_BYTES 4096 CACHE STRING "Bytes the offline content package's signature may hold")
foreach(limit VELMORA_PACKAGE_MAX_ENTRY_BYTES VELMORA_PACKAGE_MAX_TOTAL_BYTES VELMORA_PACKAGE_MAX_ENTRIES
              VELMORA_PACKAGE_MAX_SIGNATURE_BYTES)
  if(NOT ${limit} MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${limit} must be a positive whole number")
  endif()
endforeach()

# velmora_content_settings: an interface target whose include directory holds the configured header.
set(content_settings_dir ${PROJECT_BINARY_DIR}/generated/content_settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/content_settings.h.in
               ${content_settings_dir}/content/content_settings.h @ONLY)
add_library(velmora_content_settings INTERFACE)
target_include_directories(velmora_content_settings INTERFACE ${content_settings_dir})
