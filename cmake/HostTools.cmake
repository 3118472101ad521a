# The build-time tools (sound synthesis, the art check, the icon, the man page, the
# promotion server's pictures) run on the build machine while the game builds. In a
# native build each is a target of this build. In a cross build they are built for the
# build machine by a build of their own (this tree configured with CARWASH_TOOLS_ONLY, in
# host-tools/ with the build machine's compiler) and imported here under the same names,
# so the custom commands that run them read alike in both:
#   carwash_build_tool(NAME SOURCES... LIBS LIBRARIES...)
set(carwash_host_tool_paths
  tools/soundgen/soundgen tools/artcheck/carwash_artcheck tools/gamecheck/carwash_gamecheck tools/icon/carwash_icon
  tools/manpage/carwash_manpage
  server/carwash_promo_art)
set(CARWASH_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(names "")
  set(files "")
  foreach(p ${carwash_host_tool_paths})
    get_filename_component(n ${p} NAME)
    list(APPEND names ${n})
    list(APPEND files ${CARWASH_HOST_TOOLS_DIR}/${p})
  endforeach()
  # The target's pkg-config folders and compilers must not reach the build machine's build.
  ExternalProject_Add(carwash_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CARWASH_HOST_TOOLS_DIR}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
      --unset=PKG_CONFIG_SYSROOT_DIR --unset=CC --unset=CXX
      ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
      -DCMAKE_BUILD_TYPE=Release -DCARWASH_TOOLS_ONLY=ON -DCARWASH_TESTS=OFF -DCARWASH_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${names}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${files})
endif()

function(carwash_build_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 tool "" "" "SOURCES;LIBS")
  if(CMAKE_CROSSCOMPILING)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT "${dir}/${name}" IN_LIST carwash_host_tool_paths)
      message(FATAL_ERROR "build tool ${dir}/${name} is missing from cmake/HostTools.cmake")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${CARWASH_HOST_TOOLS_DIR}/${dir}/${name})
    add_dependencies(${name} carwash_host_tools)
  else()
    add_executable(${name} ${tool_SOURCES})
    target_link_libraries(${name} PRIVATE ${tool_LIBS})
    carwash_warnings(${name})
  endif()
endfunction()
