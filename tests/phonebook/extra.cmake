# The phonebook page in the real application under Xvfb: the page, the contact dialog and a
# synchronisation with the virtual phone, with screenshots.
if(COMMAND calyxa_desktop_test)
  file(GLOB phonebook_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  calyxa_desktop_test(phonebook_desktop TARGET test_phonebook_desktop LABELS phonebook SOURCES ${phonebook_desktop_sources})
endif()
