# Builds a C++ source that holds files as byte-exact texts:
#   carwash_embed_texts(OUT NAMESPACE FUNCTION FILES...)
# gives `std::string_view FUNCTION(std::string_view name)` in NAMESPACE, the file's bytes
# by its name without extension (empty when there is none). Regenerated when a file changes.
function(carwash_embed_texts out ns fn)
  set(body "")
  set(table "")
  set(i 0)
  foreach(file ${ARGN})
    get_filename_component(stem ${file} NAME_WE)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND body "const char kText${i}[] = {${bytes} 0};\n")
    string(APPEND table "    {\"${stem}\", std::string_view(kText${i}, ${size})},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    math(EXPR i "${i} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Made by cmake/EmbedTexts.cmake; do not edit.
#include <string_view>
#include <utility>

namespace ${ns} {
namespace {
${body}
const std::pair<std::string_view, std::string_view> kTexts[] = {
${table}};
}  // namespace

std::string_view ${fn}(std::string_view name) {
  for (const auto& [n, t] : kTexts)
    if (n == name) return t;
  return {};
}

}  // namespace ${ns}
" @ONLY)
endfunction()
