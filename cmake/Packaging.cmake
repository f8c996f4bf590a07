# The distribution folder the installer wizard runs from, the install rules and the Debian package.

# The stock maps of the Map Rotation page, one preview picture each.
set(TARVO_STOCK_MAPS q3ctf1 q3ctf2 q3ctf3 q3ctf4)
foreach(_n RANGE 1 19)
  list(APPEND TARVO_STOCK_MAPS q3dm${_n})
endforeach()
foreach(_n RANGE 1 6)
  list(APPEND TARVO_STOCK_MAPS q3tourney${_n})
endforeach()
list(APPEND TARVO_STOCK_MAPS q3wctf1 q3wctf2 q3wctf3)

set(TARVO_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(_map_pictures)
foreach(_map ${TARVO_STOCK_MAPS})
  list(APPEND _map_pictures ${TARVO_DIST_DIR}/${_map}.bmp)
endforeach()
set(_icons ${_icon_dir}/tarvo-server.png ${_icon_dir}/tarvo-setup.png)

add_executable(make_map_pictures src/installer/tools/make_map_pictures.cpp)
target_link_libraries(make_map_pictures PRIVATE tarvo_installer tarvo_widgets)
add_custom_command(OUTPUT ${_map_pictures} ${_icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_map_pictures> ${TARVO_DIST_DIR} ${_icon_dir} ${TARVO_STOCK_MAPS}
  DEPENDS make_map_pictures
  COMMENT "Drawing the map preview pictures and menu icons"
  VERBATIM)
add_custom_command(OUTPUT ${TARVO_DIST_DIR}/data00.vrk ${TARVO_DIST_DIR}/Tarvo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:TarvoSrv> ${TARVO_DIST_DIR}/data00.vrk
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Tarvo> ${TARVO_DIST_DIR}/Tarvo
  DEPENDS TarvoSrv Tarvo
  COMMENT "Filling the distribution folder"
  VERBATIM)
add_custom_target(tarvo_dist ALL
  DEPENDS ${TARVO_DIST_DIR}/data00.vrk ${TARVO_DIST_DIR}/Tarvo ${_map_pictures} ${_icons})

# Installed layout: TarvoSrv on the path; the wizard beside its data files (it installs from its
# own folder), reached through a link on the path.
set(_wizard_dir lib/tarvo)
install(TARGETS TarvoSrv RUNTIME DESTINATION bin)
install(TARGETS Tarvo RUNTIME DESTINATION ${_wizard_dir})
install(PROGRAMS $<TARGET_FILE:TarvoSrv> DESTINATION ${_wizard_dir} RENAME data00.vrk)
install(FILES ${_map_pictures} DESTINATION ${_wizard_dir})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/links)
file(CREATE_LINK ../${_wizard_dir}/Tarvo ${PROJECT_BINARY_DIR}/links/Tarvo SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/links/Tarvo DESTINATION bin)
install(FILES packaging/tarvo-server.desktop packaging/tarvo-setup.desktop DESTINATION share/applications)
install(FILES ${_icons} DESTINATION share/icons/hicolor/128x128/apps)
install(FILES LICENSE DESTINATION share/doc/tarvo RENAME copyright)

set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VENDOR "the Tarvo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quake III Arena dedicated server manager and its installer")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Tarvo developers <tarvo@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tmux, qt6-qpa-plugins, qt6-image-formats-plugins")
# The free game server a first start proposes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openarena-server")
set(CPACK_STRIP_FILES ON)
include(CPack)
