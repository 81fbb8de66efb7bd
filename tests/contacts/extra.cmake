# Our vCard text read by an independent parser (python3-vobject).
add_executable(contacts_card_writer ${CMAKE_SOURCE_DIR}/tests/contacts/peer/WriteCards.cpp)
target_link_libraries(contacts_card_writer PRIVATE calyxa_core)
calyxa_gbk(contacts_card_writer)
add_dependencies(test_contacts contacts_card_writer)
add_test(NAME contacts.python_vobject
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/contacts/peer/check_vobject.py
                 $<TARGET_FILE:contacts_card_writer> ${CMAKE_SOURCE_DIR}/tests/data/contacts/peer-cards.tsv)
set_tests_properties(contacts.python_vobject PROPERTIES LABELS contacts TIMEOUT 60)
# Cards from other phones read by python3-vobject and python3-gammu against the same table our
# codec is held to (OtherPhoneCardsTest).
add_test(NAME contacts.other_phone_cards_peers
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/contacts/peer/check_other_cards.py
                 ${CMAKE_SOURCE_DIR}/tests/data/contacts/real-world-cards.tsv)
set_tests_properties(contacts.other_phone_cards_peers PROPERTIES SKIP_RETURN_CODE 77 LABELS contacts TIMEOUT 60)
