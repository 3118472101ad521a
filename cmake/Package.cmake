# What a parent installs: the program, its art and sounds, the desktop entry, the icon in
# the desktop's sizes (drawn from the game's art), the AppStream metadata and the man page,
# as a Debian package made by CPack: cmake --build --preset release --target carwash_package.
# The reference promotion server is for development and tests only, and is not installed.
include(GNUInstallDirs)
set(carwash_share ${CMAKE_INSTALL_DATADIR}/carwash)
install(TARGETS carwash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art DESTINATION ${carwash_share}/assets
  PATTERN tools EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CARWASH_SOUND_DIR}/ DESTINATION ${carwash_share}/sounds)

set(carwash_icon_sizes 16 24 32 48 64 128 256 512)
set(carwash_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(carwash_icon_files "")
foreach(s ${carwash_icon_sizes})
  list(APPEND carwash_icon_files ${carwash_icon_dir}/${s}x${s}/apps/com.studio.carwash.png)
endforeach()
add_custom_command(OUTPUT ${carwash_icon_files}
  COMMAND carwash_icon ${CMAKE_SOURCE_DIR}/assets/art/library.json TitleLogo 1 ${carwash_icon_dir} ${carwash_icon_sizes}
  DEPENDS carwash_icon ${CMAKE_SOURCE_DIR}/assets/art/shell/logo.svg
  COMMENT "Drawing the desktop icon")
set(carwash_man ${CMAKE_BINARY_DIR}/man/carwash.6.gz)
add_custom_command(OUTPUT ${carwash_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/carwash.6 > ${carwash_man}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/carwash.6)
add_custom_target(carwash_desktop_files DEPENDS ${carwash_icon_files} ${carwash_man})
install(DIRECTORY ${carwash_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.studio.carwash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.studio.carwash.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${carwash_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME carwash)
set(CPACK_PACKAGE_VENDOR "The studio")
set(CPACK_PACKAGE_CONTACT "The studio <games@studio.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-screen car-wash game for small children")
set(CPACK_PACKAGE_INSTALL_DIRECTORY carwash)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the texts are set in, and the authorities HTTPS is checked against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, fonts-thai-tlwg, fonts-arabeyes, xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
add_custom_target(carwash_package
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS carwash carwash_sounds carwash_desktop_files
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package in ${CMAKE_BINARY_DIR}/package")
