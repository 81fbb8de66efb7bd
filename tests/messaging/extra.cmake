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
if(COMMAND calyxa_desktop_test)
  file(GLOB messages_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  calyxa_desktop_test(messages_desktop TARGET test_messages_desktop LABELS messaging SOURCES ${messages_desktop_sources})
endif()

# The sending loop against python3-gammu: six PDUs to three recipients, decoded and linked back.
add_executable(sms_send_peer ${CMAKE_CURRENT_LIST_DIR}/peer/SmsSendPeer.cpp)
target_link_libraries(sms_send_peer PRIVATE calyxa_test_support)
calyxa_gbk(sms_send_peer)
add_dependencies(test_messaging sms_send_peer)
add_test(NAME messaging.gammu_send
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gammu_send.py $<TARGET_FILE:sms_send_peer>)
set_tests_properties(messaging.gammu_send PROPERTIES SKIP_RETURN_CODE 77 LABELS messaging TIMEOUT 120)
