# Where an installation puts everything, and the packages made from it.
include(GNUInstallDirs)

if(WIN32)
  # The archive a player unpacks beside the host: the two DLLs and the players' guide.
  install(TARGETS Sightlines SightlinesFramework RUNTIME DESTINATION . LIBRARY DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/players-guide.txt ${SIGHTLINES_RUNTIME_DLLS} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Sightlines-${PROJECT_VERSION}-windows")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(SIGHTLINES_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/sightlines)
  install(TARGETS Sightlines SightlinesFramework LIBRARY DESTINATION ${SIGHTLINES_INSTALL_MODULE_DIR}
          RUNTIME DESTINATION ${SIGHTLINES_INSTALL_MODULE_DIR})
  # The module finds the framework beside it.
  set_target_properties(Sightlines SightlinesFramework PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET sightlines-host)
    install(TARGETS sightlines-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_target_properties(sightlines-host PROPERTIES INSTALL_RPATH "$ORIGIN/../${SIGHTLINES_INSTALL_MODULE_DIR}")
    install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-game.json DESTINATION ${CMAKE_INSTALL_DATADIR}/sightlines)
    install(FILES ${PROJECT_SOURCE_DIR}/examples/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/sightlines
            RENAME game-files.md)
    install(FILES ${SIGHTLINES_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${SIGHTLINES_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME sightlines-host)
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME sightlines)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_PACKAGE_CONTACT "Sightlines developers <sightlines@localhost>")
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Narrows a space-strategy host's race table to the races the player has met")
set(CPACK_PACKAGE_VENDOR "Sightlines")
include(CPack)
