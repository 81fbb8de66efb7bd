# The phonebook page in the real application under Xvfb: the page, the contact dialog and a
# synchronisation with the virtual phone, with screenshots.
if(TARGET calyxa_desktop AND TARGET calyxa_sim)
  find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)
  file(GLOB phonebook_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  add_executable(test_phonebook_desktop ${phonebook_desktop_sources})
  target_link_libraries(test_phonebook_desktop PRIVATE calyxa_desktop calyxa_sim GTest::gtest)
  target_compile_definitions(test_phonebook_desktop PRIVATE CALYXA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  find_program(CALYXA_XVFB_RUN xvfb-run)
  if(CALYXA_XVFB_RUN)
    add_test(NAME phonebook_desktop
             COMMAND ${CALYXA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_phonebook_desktop>)
  else()
    add_test(NAME phonebook_desktop COMMAND test_phonebook_desktop)
  endif()
  set_tests_properties(phonebook_desktop PROPERTIES LABELS "phonebook;desktop" TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;LANG=C.UTF-8")
endif()
