# Writes a C++ source with a function per file that returns its bytes as a string view, so
# that the page's files are kept and linted as files and built into the component. Run with
# -P and
#   -DOUTPUT=file.cpp -DNAMESPACE=ns -DHEADER=include/path.h -DENTRIES=name=path|name=path...
set(text "// Generated at build time from the files named below; edit those, not this.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n\nnamespace {\n\n")
set(views "")
string(REPLACE "|" ";" entries "${ENTRIES}")
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR start "${eq} + 1")
  string(SUBSTRING "${entry}" ${start} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 row)
  string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
  get_filename_component(file "${path}" NAME)
  string(APPEND text "// ${file}\nconst unsigned char ${name}Bytes[] = {\n${bytes}0};\n\n")
  string(APPEND views "std::string_view ${name}() {\n"
         "  return std::string_view(reinterpret_cast<const char*>(${name}Bytes), ${size});\n}\n\n")
endforeach()
string(APPEND text "}  // namespace\n\n${views}}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${text}")
