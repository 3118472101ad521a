find_package(PkgConfig REQUIRED)
# The runtime and the build-time tools.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gio-2.0)
pkg_check_modules(XML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_package(nlohmann_json 3 REQUIRED)
# Loudness metering (EBU R 128) for the sound build and its test, on the build machine: a
# cross build takes its sounds from the build machine's tools.
if(NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
endif()
if(CARWASH_TOOLS_ONLY)
  return()
endif()

# The platform layers.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
find_package(GIF REQUIRED)
find_package(Cups REQUIRED)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
if(NOT SDL2_MIXER_FOUND AND CMAKE_CROSSCOMPILING)
  # A cross build may have SDL_mixer's library for the target without its -dev package,
  # which cannot stand beside the build machine's (scripts/install-deps.sh --cross): the
  # header is the same on every architecture, so the build machine's is used with the
  # target's library file.
  find_path(SDL2_MIXER_INCLUDE_DIR SDL_mixer.h PATHS /usr/include/SDL2 NO_CMAKE_FIND_ROOT_PATH)
  find_library(SDL2_MIXER_LIBRARY NAMES SDL2_mixer libSDL2_mixer-2.0.so.0)
  if(NOT SDL2_MIXER_INCLUDE_DIR OR NOT SDL2_MIXER_LIBRARY)
    message(FATAL_ERROR "SDL_mixer: neither SDL2_mixer.pc nor its header and the target's library were found")
  endif()
  add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
  target_include_directories(PkgConfig::SDL2_MIXER INTERFACE ${SDL2_MIXER_INCLUDE_DIR})
  target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${SDL2_MIXER_LIBRARY} PkgConfig::SDL2)
  message(STATUS "SDL_mixer: ${SDL2_MIXER_LIBRARY} with the header in ${SDL2_MIXER_INCLUDE_DIR}")
elseif(NOT SDL2_MIXER_FOUND)
  message(FATAL_ERROR "SDL_mixer (SDL2_mixer.pc) was not found: scripts/install-deps.sh installs it")
endif()
# The game loads SDL_mixer when the sound device opens (platform/audio/impl/MixerLibrary.h),
# not with the program: it is built against the header only (the package depends on it).
add_library(carwash_sdl2_mixer_header INTERFACE)
target_include_directories(carwash_sdl2_mixer_header SYSTEM INTERFACE
  $<TARGET_PROPERTY:PkgConfig::SDL2_MIXER,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(carwash_sdl2_mixer_header INTERFACE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
if(CARWASH_TESTS)
  find_package(GTest REQUIRED)
endif()
