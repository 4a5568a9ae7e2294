# Writes OUT, a C++ file that holds each of FILES (a list) as an Asset of web/web_assets.h,
# its bytes as hexadecimal escapes. Run by the build whenever an asset changes.
set(body "")
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  get_filename_component(ext "${file}" EXT)
  if(ext STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(ext STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  elseif(ext STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(ext STREQUAL ".svg")
    set(type "image/svg+xml")
  else()
    set(type "application/octet-stream")
  endif()
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(APPEND body "    {\"/${name}\", \"${type}\", std::string_view(\"${escaped}\", ${bytes})},\n")
endforeach()
file(WRITE "${OUT}.new" "// Made by cmake/embed_assets.cmake from src/web/assets: do not edit.
#include <array>

#include \"web/web_assets.h\"

namespace paragon::web {

const Asset* findAsset(std::string_view path) {
  static const Asset assets[] = {
${body}  };
  for (const Asset& a : assets)
    if (a.path == path) return &a;
  return nullptr;
}

}  // namespace paragon::web
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
