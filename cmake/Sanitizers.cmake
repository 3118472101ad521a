# The sanitizer build: AddressSanitizer and UBSan on every unit, and the leak checker's
# suppressions (tests/lsan.supp: the process-wide caches that system libraries keep until
# exit by design) built into every program, so each runs clean as written, with no
# LSAN_OPTIONS to set by hand.
add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
  -fno-sanitize-recover=undefined,float-cast-overflow)
add_link_options(-fsanitize=address,undefined,float-cast-overflow)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/lsan.supp)
file(READ ${CMAKE_SOURCE_DIR}/tests/lsan.supp CARWASH_LSAN_SUPPRESSIONS)
configure_file(${CMAKE_SOURCE_DIR}/cmake/LsanSuppressions.cpp.in ${CMAKE_BINARY_DIR}/generated/LsanSuppressions.cpp
  @ONLY)
add_library(carwash_lsan_suppressions OBJECT ${CMAKE_BINARY_DIR}/generated/LsanSuppressions.cpp)

# Called once every target is defined: each program of the tree gets the suppressions.
function(carwash_add_lsan_suppressions dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${t} PRIVATE carwash_lsan_suppressions)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    carwash_add_lsan_suppressions(${d})
  endforeach()
endfunction()
