# Builds the phone's e-book reader from source and writes its class files as C++ data.
# Run by reader/CMakeLists.txt with -DECJ= -DPROGUARD= -DSRC= -DOUT= -DCPP=.
#   1. the CLDC 1.0 stand-in (java.*) and the MIDP 1.0 stand-in (javax.microedition.*), compile only
#   2. the reader against them, class version 45.3
#   3. ProGuard: short names for the helpers and the StackMap attributes of CLDC
#   4. ReaderClasses.cpp: Reader.class is resource 193, a.class 194 ... f.class 199
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "reader build step failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

function(java_sources var dir)
  file(GLOB_RECURSE files ${dir}/*.java)
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${OUT}/cldc ${OUT}/standin ${OUT}/classes ${OUT}/preverified ${OUT}/empty)
file(MAKE_DIRECTORY ${OUT}/cldc ${OUT}/standin ${OUT}/classes ${OUT}/empty)
set(ecj_common -source 1.3 -target 1.1 -encoding UTF-8 -nowarn)

java_sources(cldc ${SRC}/cldc)
run(${ECJ} ${ecj_common} -bootclasspath ${OUT}/empty -d ${OUT}/cldc ${cldc})
java_sources(standin ${SRC}/standin)
run(${ECJ} ${ecj_common} -bootclasspath ${OUT}/cldc -d ${OUT}/standin ${standin})
java_sources(reader ${SRC}/src)
run(${ECJ} ${ecj_common} -bootclasspath ${OUT}/cldc -classpath ${OUT}/standin -d ${OUT}/classes ${reader})
run(${PROGUARD} @${SRC}/reader.pro -injars ${OUT}/classes -outjars ${OUT}/preverified
    -libraryjars ${OUT}/cldc -libraryjars ${OUT}/standin)

set(names Reader a b c d e f)
set(body "")
set(table "")
set(id 193)
foreach(n ${names})
  set(f ${OUT}/preverified/${n}.class)
  if(EXISTS ${f})
    file(READ ${f} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(APPEND body "const uint8_t k${n}[] = {${hex}};\n")
    string(APPEND table "    case ${id}: return {k${n}, sizeof k${n}};\n")
  endif()
  math(EXPR id "${id} + 1")
endforeach()
file(GLOB extra RELATIVE ${OUT}/preverified ${OUT}/preverified/*.class)
list(REMOVE_ITEM extra Reader.class a.class b.class c.class d.class e.class f.class)
if(extra)
  message(FATAL_ERROR "the reader has classes without a resource number: ${extra}")
endif()
set(cpp "// Generated from reader/ by BuildReader.cmake; do not edit.\n#include \"ebook/ReaderClasses.h\"\n\nnamespace {\n${body}} // namespace\n\nReaderClass FindReaderClass(int resource)\n{\n    switch (resource) {\n${table}    default: return {nullptr, 0};\n    }\n}\n")
file(WRITE ${CPP}.tmp "${cpp}")
file(COPY_FILE ${CPP}.tmp ${CPP} ONLY_IF_DIFFERENT)
