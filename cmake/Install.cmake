# Where an installation puts everything, and the packages made from it.
include(GNUInstallDirs)

if(WIN32)
  # The archive a player unpacks: one folder of its own with the DLLs, the hosts that load them (in a
  # window and at a console) with their sample game and the game file format, and the players' guide. Binaries without their debug
  # sections; text files with the line ends of Windows, which every Notepad shows.
  set(SIGHTLINES_ZIP_DIR "Sightlines-${PROJECT_VERSION}")
  install(TARGETS Sightlines SightlinesFramework RUNTIME DESTINATION ${SIGHTLINES_ZIP_DIR}
          LIBRARY DESTINATION ${SIGHTLINES_ZIP_DIR})
  set(SIGHTLINES_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-stage)
  file(MAKE_DIRECTORY ${SIGHTLINES_ZIP_STAGE})
  set(SIGHTLINES_STRIPPED_DLLS)
  foreach(dll ${SIGHTLINES_RUNTIME_DLLS})
    get_filename_component(name ${dll} NAME)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${SIGHTLINES_ZIP_STAGE}/${name} ${dll}
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "${CMAKE_STRIP} could not strip ${dll}")
    endif()
    list(APPEND SIGHTLINES_STRIPPED_DLLS ${SIGHTLINES_ZIP_STAGE}/${name})
  endforeach()
  install(FILES ${SIGHTLINES_STRIPPED_DLLS} DESTINATION ${SIGHTLINES_ZIP_DIR})
  # name in the source, name in the archive
  foreach(text "docs/players-guide.txt|players-guide.txt" "examples/sample-game.json|sample-game.json"
               "examples/README.md|game-files.md")
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 from)
    list(GET text 1 to)
    file(READ ${PROJECT_SOURCE_DIR}/${from} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${SIGHTLINES_ZIP_STAGE}/${to} "${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${from})
  endforeach()
  install(FILES ${SIGHTLINES_ZIP_STAGE}/players-guide.txt DESTINATION ${SIGHTLINES_ZIP_DIR})
  if(TARGET sightlines-host)
    install(TARGETS sightlines-host sightlines-gui RUNTIME DESTINATION ${SIGHTLINES_ZIP_DIR})
    install(FILES ${SIGHTLINES_ZIP_STAGE}/sample-game.json ${SIGHTLINES_ZIP_STAGE}/game-files.md
            DESTINATION ${SIGHTLINES_ZIP_DIR})
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Sightlines-${PROJECT_VERSION}-windows")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_STRIP_FILES ON)
else()
  set(SIGHTLINES_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/sightlines)
  set(SIGHTLINES_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/sightlines)
  install(TARGETS Sightlines SightlinesFramework LIBRARY DESTINATION ${SIGHTLINES_INSTALL_MODULE_DIR}
          RUNTIME DESTINATION ${SIGHTLINES_INSTALL_MODULE_DIR})
  # The module finds the framework beside it.
  set_target_properties(Sightlines SightlinesFramework PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET sightlines-host)
    install(TARGETS sightlines-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_target_properties(sightlines-host PROPERTIES INSTALL_RPATH "$ORIGIN/../${SIGHTLINES_INSTALL_MODULE_DIR}")
    install(FILES ${SIGHTLINES_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${SIGHTLINES_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME sightlines-host)
  endif()
  # What a Debian system keeps of every package: its licence and its history.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sightlines)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
    COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${CMAKE_BINARY_DIR}/share/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  add_custom_target(sightlines-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/share/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/share/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sightlines)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME sightlines)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
  set(CPACK_STRIP_FILES ON)
  set(SIGHTLINES_MAINTAINER "The Sightlines developers <sightlines@sightlines.invalid>" CACHE STRING
      "Who the Debian package names as its maintainer")
  set(CPACK_PACKAGE_CONTACT "${SIGHTLINES_MAINTAINER}")
  # CPack indents it, and marks its empty line, as the control file wants.
  set(CPACK_PACKAGE_DESCRIPTION
      "Sightlines is a plug-in for a host application that manages turn-based,
multi-player space-strategy games. It narrows the host's table of races,
game by game, to the races the player has met: owners of planets in the
player's turn data, races whose ship types are known, and races added by
hand, and keeps them in a small text file.

This package holds the plug-in, its framework library and sightlines-host,
a stand-in host that loads the plug-in, answers its requests from JSON game
files and shows the race table at a terminal, with a sample game.")
endif()
# The host's sample game and the game file format: beside it on Windows, in the data folder elsewhere.
if(TARGET sightlines-host AND NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-game.json DESTINATION ${SIGHTLINES_INSTALL_DATA_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/examples/README.md DESTINATION ${SIGHTLINES_INSTALL_DATA_DIR}
          RENAME game-files.md)
endif()
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Narrows a space-strategy host's race table to the races the player has met")
set(CPACK_PACKAGE_VENDOR "Sightlines")
include(CPack)
