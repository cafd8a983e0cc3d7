# Run as a script (cmake -P) by the build: writes a C++ source file that holds the bytes
# of each file in FILES (a ;-list of paths) and a lookup by file name, so that a tool
# carries files of the tree (a page's style sheet and script) without reading them at
# run time:
#   cmake -DOUT=embedded.cpp -DNAMESPACE=ns "-DFILES=a.css;b.js" -P embed_files.cmake
# gives `std::string_view ns::file(std::string_view name)` (name: "a.css"; empty for a
# name not embedded), declared by the code that uses it. The bytes are written as numbers,
# so any file embeds as it is.
if(NOT OUT OR NOT NAMESPACE OR NOT FILES)
  message(FATAL_ERROR "embed_files.cmake needs OUT, NAMESPACE and FILES")
endif()
set(body "// Written by cmake/embed_files.cmake at build time: do not edit.\n#include <cstddef>\n#include <string_view>\n\nnamespace ${NAMESPACE} {\nnamespace {\n")
set(table "")
set(index 0)
foreach(path ${FILES})
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 32 bytes, so the source stays readable for an editor.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  get_filename_component(name ${path} NAME)
  string(APPEND body "const unsigned char file_${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", file_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "struct entry {\n    std::string_view name;\n    const unsigned char* bytes;\n    std::size_t size;\n};\nconst entry files[] = {\n${table}};\n}  // namespace\n\n")
string(APPEND body "std::string_view file(std::string_view name)\n{\n    for (const entry& e : files) {\n        if (e.name == name) {\n            return {reinterpret_cast<const char*>(e.bytes), e.size};\n        }\n    }\n    return {};\n}\n\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUT}.new "${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
