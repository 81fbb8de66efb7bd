# The core must stay free of Qt: no Qt class or function may be referenced by calyxa_core.
add_test(NAME shell_core_has_no_qt_symbols
  COMMAND sh -c "nm -C \"$1\" > /dev/null && ! nm -C \"$1\" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][a-z][A-Za-z]*(::|<)|q[A-Z][A-Za-z]*\\(|qt_[a-z])'"
          sh $<TARGET_FILE:calyxa_core>)
set_tests_properties(shell_core_has_no_qt_symbols PROPERTIES LABELS shell)
