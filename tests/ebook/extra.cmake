# The reader on the JVM: a harness over the recording stand-in of lcdui and rms, compiled for the
# JVM the tests run on; and the check of the reader's class files against the CLDC/MIDP API list.
find_program(JAVA java REQUIRED)
set(reader_harness_dir ${CMAKE_BINARY_DIR}/reader/harness)
add_custom_command(OUTPUT ${reader_harness_dir}/ReaderHarness.class
  COMMAND ${CMAKE_COMMAND} -E make_directory ${reader_harness_dir}
  COMMAND ${ECJ} -source 1.8 -target 1.8 -proc:none -nowarn -encoding UTF-8 -classpath ${CALYXA_READER_STANDIN}
          -d ${reader_harness_dir} ${CMAKE_SOURCE_DIR}/reader/test/ReaderHarness.java
  DEPENDS ${CMAKE_SOURCE_DIR}/reader/test/ReaderHarness.java calyxa_reader
  COMMENT "Building the reader's test harness"
  VERBATIM)
add_custom_target(reader_harness DEPENDS ${reader_harness_dir}/ReaderHarness.class)
add_dependencies(test_ebook reader_harness)
target_compile_definitions(test_ebook PRIVATE
  READER_JAVA="${JAVA}" READER_CLASSPATH="${CALYXA_READER_STANDIN}:${reader_harness_dir}")

add_test(NAME ebook_reader_classes
  COMMAND python3 ${CMAKE_SOURCE_DIR}/reader/test/check_classes.py ${CALYXA_READER_CLASSES}
          ${CMAKE_SOURCE_DIR}/reader/api/cldc-1.0-midp-1.0.txt)
# The check itself: a class with floating point and a CLDC 1.1 method, not preverified, must fail.
add_test(NAME ebook_reader_check_refuses_a_faulty_class
  COMMAND sh -c "d=$(mktemp -d) && ${ECJ} -source 1.3 -target 1.1 -nowarn -d $d \"$1/reader/test/faulty/Reader.java\" && ! python3 \"$1/reader/test/check_classes.py\" $d \"$1/reader/api/cldc-1.0-midp-1.0.txt\"; r=$?; rm -rf $d; exit $r"
          sh ${CMAKE_SOURCE_DIR})
set_tests_properties(ebook_reader_classes ebook_reader_check_refuses_a_faulty_class PROPERTIES LABELS ebook)
