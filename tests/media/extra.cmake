# The picture and ringtone pages in the running application under Xvfb: thumbnails, paging, the
# picture menu on a catalogue served from 127.0.0.1, the screen capture and the tune player, with
# screenshots.
if(COMMAND calyxa_desktop_test)
  file(GLOB media_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
  calyxa_desktop_test(media_desktop TARGET test_media_desktop LABELS media AUTOMOC
                      SOURCES ${media_desktop_sources} ${CMAKE_CURRENT_LIST_DIR}/MediaSamples.cpp
                      INCLUDES ${CMAKE_CURRENT_LIST_DIR})
endif()
