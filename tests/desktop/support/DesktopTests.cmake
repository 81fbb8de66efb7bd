# The desktop tests' shared support (waiting in the event loop, page scripts, screenshots, the
# application started beside the virtual phone, the test main) and calyxa_desktop_test(), the one
# way a desktop test program is built and registered: run under Xvfb, one at a time.
if(NOT TARGET calyxa_desktop OR NOT TARGET calyxa_sim)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets Test)
find_program(CALYXA_XVFB_RUN xvfb-run)

file(GLOB calyxa_desktop_support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(calyxa_desktop_test_support STATIC ${calyxa_desktop_support_sources})
target_include_directories(calyxa_desktop_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(calyxa_desktop_test_support PUBLIC calyxa_desktop calyxa_sim Qt6::Test GTest::gtest)
target_compile_definitions(calyxa_desktop_test_support PUBLIC CALYXA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# calyxa_desktop_test(<test name> TARGET <program> SOURCES <files...> [LABELS <labels...>]
#                     [INCLUDES <folders...>] [AUTOMOC] [PHONESIM])
# PHONESIM: the program starts the virtual phone as its own process ("calyxa --demo").
function(calyxa_desktop_test name)
  cmake_parse_arguments(T "AUTOMOC;PHONESIM" "TARGET" "SOURCES;LABELS;INCLUDES" ${ARGN})
  add_executable(${T_TARGET} ${T_SOURCES})
  target_link_libraries(${T_TARGET} PRIVATE calyxa_desktop_test_support)
  if(T_INCLUDES)
    target_include_directories(${T_TARGET} PRIVATE ${T_INCLUDES})
  endif()
  if(T_AUTOMOC)
    set_target_properties(${T_TARGET} PROPERTIES AUTOMOC ON)
  endif()
  set(env QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu LANG=C.UTF-8)
  if(T_PHONESIM)
    add_dependencies(${T_TARGET} calyxa-phonesim)
    list(APPEND env CALYXA_PHONESIM=$<TARGET_FILE:calyxa-phonesim>)
  endif()
  if(CALYXA_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${CALYXA_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_TARGET}>)
  else()
    add_test(NAME ${name} COMMAND ${T_TARGET})
  endif()
  # Web engine tests run one at a time: each starts an X server and a browser.
  set(labels ${T_LABELS} desktop)
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "${env}")
endfunction()
