# Agreement with an independent codec: python3-gammu decodes the PDUs we encode, and we decode
# the DELIVER PDUs it encodes. Skipped (77) when python3-gammu is missing.
add_executable(sms_pdu_peer ${CMAKE_CURRENT_LIST_DIR}/peer/SmsPduPeer.cpp)
target_link_libraries(sms_pdu_peer PRIVATE calyxa_core)
calyxa_gbk(sms_pdu_peer)
add_dependencies(test_messaging sms_pdu_peer)
add_test(NAME messaging.gammu_agreement
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gammu_agreement.py $<TARGET_FILE:sms_pdu_peer>)
set_tests_properties(messaging.gammu_agreement PROPERTIES SKIP_RETURN_CODE 77 LABELS messaging TIMEOUT 120)
add_test(NAME messaging.gammu_real_world
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gammu_real_world.py $<TARGET_FILE:sms_pdu_peer>
                 ${CMAKE_SOURCE_DIR}/tests/data/messaging/real-world.tsv)
set_tests_properties(messaging.gammu_real_world PROPERTIES SKIP_RETURN_CODE 77 LABELS messaging TIMEOUT 120)

# The message page in the real application under Xvfb: folders, search, sort, copy, the composer
# and sending against the virtual phone, with screenshots.
if(TARGET calyxa_desktop AND TARGET calyxa_sim)
  find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)
  file(GLOB messages_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  add_executable(test_messages_desktop ${messages_desktop_sources})
  target_link_libraries(test_messages_desktop PRIVATE calyxa_desktop calyxa_sim GTest::gtest)
  target_compile_definitions(test_messages_desktop PRIVATE CALYXA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  find_program(CALYXA_XVFB_RUN xvfb-run)
  if(CALYXA_XVFB_RUN)
    add_test(NAME messages_desktop
             COMMAND ${CALYXA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_messages_desktop>)
  else()
    add_test(NAME messages_desktop COMMAND test_messages_desktop)
  endif()
  set_tests_properties(messages_desktop PROPERTIES LABELS "messaging;desktop" TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;LANG=C.UTF-8")
endif()

# The sending loop against python3-gammu: six PDUs to three recipients, decoded and linked back.
add_executable(sms_send_peer ${CMAKE_CURRENT_LIST_DIR}/peer/SmsSendPeer.cpp)
target_link_libraries(sms_send_peer PRIVATE calyxa_test_support)
calyxa_gbk(sms_send_peer)
add_dependencies(test_messaging sms_send_peer)
add_test(NAME messaging.gammu_send
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gammu_send.py $<TARGET_FILE:sms_send_peer>)
set_tests_properties(messaging.gammu_send PROPERTIES SKIP_RETURN_CODE 77 LABELS messaging TIMEOUT 120)
