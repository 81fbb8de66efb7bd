# The core must stay free of Qt: no Qt class or function may be referenced by any core layer.
get_property(layers GLOBAL PROPERTY CALYXA_LAYERS)
set(layer_files "")
foreach(layer ${layers})
  list(APPEND layer_files $<TARGET_FILE:calyxa_${layer}>)
endforeach()
add_test(NAME shell_core_has_no_qt_symbols
  COMMAND sh -c "for lib; do nm -C \"$lib\" > /dev/null || exit 1; if nm -C \"$lib\" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][a-z][A-Za-z]*(::|<)|q[A-Z][A-Za-z]*\\(|qt_[a-z])'; then exit 1; fi; done"
          sh ${layer_files})
set_tests_properties(shell_core_has_no_qt_symbols PROPERTIES LABELS shell)
