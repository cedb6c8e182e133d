# What `cmake --install` puts in place: the public headers, both deliverables, a CMake
# package (find_package(KORVATraderApi) gives KORVATraderApi::KORVATraderApi_EN and
# KORVATraderApi::KORVATraderApi), one pkg-config file per deliverable, the simulated
# front program, to try an application without a front, the user's documents and the
# examples.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# A folder of their own: the header names are generic enough to collide in /usr/include.
set(KORVA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/KORVATraderApi)
set(KORVA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KORVATraderApi)
set(KORVA_DELIVERABLES KORVATraderApi_EN KORVATraderApi)

install(FILES include/KORVATraderApi.h include/KORVAApiStruct.h include/KORVAApiDataType.h
              include/KORVATraderApiEx.h include/KORVAApiLog.h include/KORVAApiCipher.h include/KORVAApiError.h
        DESTINATION ${KORVA_INSTALL_INCLUDEDIR})

# The documents keep their places relative to each other, so that their links hold.
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/USER_GUIDE.md docs/ERROR_CODES.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The examples' CMakeLists.txt builds them against the installed package when it is the
# top project, so the same folder serves both.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "CMakeLists.txt")

foreach(deliverable IN LISTS KORVA_DELIVERABLES)
  target_include_directories(${deliverable} INTERFACE $<INSTALL_INTERFACE:${KORVA_INSTALL_INCLUDEDIR}>)
endforeach()
install(TARGETS ${KORVA_DELIVERABLES} EXPORT KORVATraderApiTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS korva-sim-front RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT KORVATraderApiTargets NAMESPACE KORVATraderApi:: DESTINATION ${KORVA_INSTALL_CMAKEDIR})

configure_package_config_file(cmake/KORVATraderApiConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/KORVATraderApiConfig.cmake
                              INSTALL_DESTINATION ${KORVA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/KORVATraderApiConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/KORVATraderApiConfig.cmake
              ${PROJECT_BINARY_DIR}/package/KORVATraderApiConfigVersion.cmake
        DESTINATION ${KORVA_INSTALL_CMAKEDIR})

set(KORVA_PC_DESCRIPTIONS_KORVATraderApi_EN "KORVA trader API, messages in English")
set(KORVA_PC_DESCRIPTIONS_KORVATraderApi "KORVA trader API, messages in Chinese (GBK)")
# Relocatable: the prefix is found from the file's own folder, so a copy installed with
# `cmake --install --prefix` elsewhere points at itself.
file(RELATIVE_PATH KORVA_PC_PREFIX_FROM_PCFILEDIR /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
# APR and libcrypto are the libraries' own business: the public headers use neither and the
# shared libraries name both as their dependencies, so no Requires (which would add APR's
# compile flags and need both .pc files); their link flags stay for a static link.
list(TRANSFORM APR_LIBRARIES PREPEND "-l" OUTPUT_VARIABLE apr_link_flags)
list(JOIN apr_link_flags " " apr_link_flags)
set(KORVA_PC_LIBS_PRIVATE "${apr_link_flags} -lcrypto")
foreach(deliverable IN LISTS KORVA_DELIVERABLES)
  set(KORVA_PC_NAME ${deliverable})
  set(KORVA_PC_DESCRIPTION "${KORVA_PC_DESCRIPTIONS_${deliverable}}")
  configure_file(cmake/korva.pc.in ${PROJECT_BINARY_DIR}/package/${deliverable}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${deliverable}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
