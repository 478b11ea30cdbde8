# cmake --install: libvelmora.so and a package config, so that a consumer's build finds it with
# find_package(velmora) and links or packages the imported target velmora::velmora. The library's
# interface is JNI only, so there are no headers to install.
include(CMakePackageConfigHelpers)

set(VELMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/velmora
    CACHE STRING "Where cmake --install puts the package config, below the prefix")

install(TARGETS velmora EXPORT velmoraTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT velmoraTargets NAMESPACE velmora:: DESTINATION ${VELMORA_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/velmoraConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/velmoraConfig.cmake
                              INSTALL_DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velmoraConfig.cmake ${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake
        DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
