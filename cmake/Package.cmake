# What a parent installs: the program, its art and sounds, the desktop entry, the icon in
# the desktop's sizes (drawn from the game's art), the AppStream metadata, the man page,
# the copyright file and the changelog, as a Debian package made by CPack:
# cmake --build --preset release --target carwash_package. It follows Debian's policy for
# games (the program in /usr/games, its data in /usr/share/games) and passes lintian; the
# overrides in packaging/lintian-overrides each give their reason.
# The reference promotion server is for development and tests only, and is not installed.
include(GNUInstallDirs)
set(CARWASH_INSTALL_BINDIR games CACHE STRING "Where the program is installed, under the prefix")
set(CARWASH_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/carwash CACHE STRING
  "Where its art and sounds are installed, under the prefix")
set(carwash_doc ${CMAKE_INSTALL_DATADIR}/doc/carwash)
# The program finds its data from its own place (src/app/InstallPaths.cpp).
file(RELATIVE_PATH carwash_data_from_binary /${CARWASH_INSTALL_BINDIR} /${CARWASH_INSTALL_DATADIR})
target_compile_definitions(carwash_app PRIVATE CARWASH_DATA_FROM_BINARY="${carwash_data_from_binary}")

install(TARGETS carwash RUNTIME DESTINATION ${CARWASH_INSTALL_BINDIR})
# Stripped as Debian strips programs: the compiler's notes go too.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CARWASH_INSTALL_BINDIR}/carwash\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art DESTINATION ${CARWASH_INSTALL_DATADIR}/assets
  PATTERN tools EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CARWASH_SOUND_DIR}/ DESTINATION ${CARWASH_INSTALL_DATADIR}/sounds)

set(carwash_icon_sizes 16 24 32 48 64 128 256 512)
set(carwash_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(carwash_icon_files "")
foreach(s ${carwash_icon_sizes})
  list(APPEND carwash_icon_files ${carwash_icon_dir}/${s}x${s}/apps/com.studio.carwash.png)
endforeach()
add_custom_command(OUTPUT ${carwash_icon_files}
  COMMAND carwash_icon ${CMAKE_SOURCE_DIR}/assets/art/library.json ${carwash_icon_dir} ${carwash_icon_sizes}
  DEPENDS carwash_icon ${CMAKE_SOURCE_DIR}/assets/art/shell/logo.svg
  COMMENT "Drawing the desktop icon")
# The man page's date is the newest changelog entry's, so a rebuild makes the same page.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog carwash_signoff REGEX "^ -- " LIMIT_COUNT 1)
if(NOT carwash_signoff MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(CARWASH_RELEASE_DATE ${year}-${month}-${day})
set(carwash_man_page ${CMAKE_BINARY_DIR}/man/carwash.6)
set(carwash_man ${carwash_man_page}.gz)
add_custom_command(OUTPUT ${carwash_man_page} ${carwash_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND carwash_manpage ${CMAKE_SOURCE_DIR}/packaging/carwash.6.in ${carwash_man_page} ${CARWASH_RELEASE_DATE}
  COMMAND gzip -9n -c ${carwash_man_page} > ${carwash_man}
  DEPENDS carwash_manpage ${CMAKE_SOURCE_DIR}/packaging/carwash.6.in
  COMMENT "Writing the man page")
set(carwash_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${carwash_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${carwash_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(carwash_desktop_files DEPENDS ${carwash_icon_files} ${carwash_man} ${carwash_changelog})
install(DIRECTORY ${carwash_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.studio.carwash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.studio.carwash.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${carwash_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${carwash_changelog} DESTINATION ${carwash_doc})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME carwash)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME carwash)
set(CPACK_PACKAGE_VENDOR "The studio")
set(CPACK_PACKAGE_CONTACT "The studio <games@studio.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-screen car-wash game for small children")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description)
set(CPACK_PACKAGE_INSTALL_DIRECTORY carwash)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.studio.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
# The faces the texts are set in, the authorities HTTPS is checked against, and SDL_mixer,
# which is loaded when the sound device opens (the scan of the linked libraries misses it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-comfortaa, fonts-dejavu-core, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, fonts-thai-tlwg, fonts-arabeyes, xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
add_custom_target(carwash_package
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS carwash carwash_sounds carwash_desktop_files
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package in ${CMAKE_BINARY_DIR}/package")
