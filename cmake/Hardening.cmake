# The distribution's hardening flags, as Debian's dpkg-buildflags gives them with every
# hardening feature on: the stack protector, fortified libc calls, format checks,
# read-only relocations and immediate binding (PIE is the compiler's default); what
# hardening-check asks for beyond them is added below. The release
# and device presets turn this on; a distribution's own packaging, which passes its flags
# itself, leaves it off.
option(CARWASH_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" OFF)
if(CARWASH_HARDENING)
  find_program(CARWASH_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT CARWASH_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "CARWASH_HARDENING needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  set(hardening_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    list(APPEND hardening_env DEB_HOST_ARCH=arm64)
  endif()
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder: its path is mapped to "." in debug information.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${hardening_env} ${CARWASH_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation and debug information are the build type's.
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9sz]?)$")
    set(hardening_${kind} "${flags}")
  endforeach()
  # What a newer dpkg adds for the same features, where the compiler takes it: stack clash
  # protection and control-flow protection (CET on x86-64, branch protection on arm64).
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "carwash_takes${flag}" takes)
    check_cxx_compiler_flag(${flag} ${takes})
    if(${takes})
      list(APPEND hardening_CFLAGS ${flag})
      list(APPEND hardening_CXXFLAGS ${flag})
    endif()
  endforeach()
  add_compile_options(${hardening_CPPFLAGS} "$<$<COMPILE_LANGUAGE:C>:${hardening_CFLAGS}>"
    "$<$<COMPILE_LANGUAGE:CXX>:${hardening_CXXFLAGS}>")
  add_link_options(${hardening_LDFLAGS})
  message(STATUS "Hardening: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
endif()
