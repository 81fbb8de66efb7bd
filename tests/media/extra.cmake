# The picture and ringtone pages in the running application under Xvfb: thumbnails, paging, the
# picture menu on a catalogue served from 127.0.0.1, the screen capture and the tune player, with
# screenshots.
if(TARGET calyxa_desktop AND TARGET calyxa_sim)
  find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets Test)
  file(GLOB media_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  add_executable(test_media_desktop ${media_desktop_sources} ${CMAKE_CURRENT_LIST_DIR}/MediaSamples.cpp)
  target_include_directories(test_media_desktop PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(test_media_desktop PRIVATE calyxa_desktop calyxa_sim Qt6::Test GTest::gtest)
  target_compile_definitions(test_media_desktop PRIVATE CALYXA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  set_target_properties(test_media_desktop PROPERTIES AUTOMOC ON)
  find_program(CALYXA_XVFB_RUN xvfb-run)
  if(CALYXA_XVFB_RUN)
    add_test(NAME media_desktop
             COMMAND ${CALYXA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_media_desktop>)
  else()
    add_test(NAME media_desktop COMMAND test_media_desktop)
  endif()
  set_tests_properties(media_desktop PROPERTIES LABELS "media;desktop" TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;LANG=C.UTF-8")
endif()
