# The information page end to end in the real application under Xvfb (a script drives the main
# view through the web engine's debugging port), when the application and the virtual phone are built.
if(TARGET calyxa AND TARGET calyxa-phonesim)
  find_program(CALYXA_XVFB_RUN xvfb-run)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(CALYXA_XVFB_RUN AND Python3_Interpreter_FOUND)
    add_test(NAME info_page_desktop
             COMMAND ${CALYXA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${Python3_EXECUTABLE}
                     ${CMAKE_SOURCE_DIR}/tests/desktop/info_page_e2e.py --calyxa $<TARGET_FILE:calyxa>
                     --phonesim $<TARGET_FILE:calyxa-phonesim> --screenshots ${CMAKE_BINARY_DIR}/screenshots)
    set_tests_properties(info_page_desktop PROPERTIES LABELS "phoneinfo;desktop" TIMEOUT 300 RUN_SERIAL TRUE
                         ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;LANG=C.UTF-8")
  endif()
endif()
