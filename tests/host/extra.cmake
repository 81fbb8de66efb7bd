# Profile entries are named only in src/host/Settings.cpp; the second test shows the check can fail.
add_test(NAME settings_keys_named_once
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/check_settings_keys.py ${CMAKE_SOURCE_DIR})
add_test(NAME settings_keys_check_finds_faults
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/check_settings_keys.py --self-test)
set_tests_properties(settings_keys_named_once settings_keys_check_finds_faults PROPERTIES LABELS layers)
