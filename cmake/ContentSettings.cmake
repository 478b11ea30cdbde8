# Build settings of the offline content package: how many passes over its JSON entries the package
# digest makes. The library verifies packages with it and the package maker signs them with it, so both
# read it from here; a package made under another count fails verification.
# The code sees it only through the configured header content/content_settings.h.

set(VELMORA_PACKAGE_DIGEST_PASSES 3
    CACHE STRING "Passes over the JSON entries of the offline content package's digest")
if(NOT VELMORA_PACKAGE_DIGEST_PASSES MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "VELMORA_PACKAGE_DIGEST_PASSES must be a positive whole number")
endif()

# velmora_content_settings: an interface target whose include directory holds the configured header.
set(content_settings_dir ${PROJECT_BINARY_DIR}/generated/content_settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/content_settings.h.in
               ${content_settings_dir}/content/content_settings.h @ONLY)
add_library(velmora_content_settings INTERFACE)
target_include_directories(velmora_content_settings INTERFACE ${content_settings_dir})
