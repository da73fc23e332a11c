# Every tools/derivations/<name>/derive.py is a derivation whose generated C++ is committed: a test
# derivation.<name> runs it with --check, so the committed output must equal a fresh run. Needs
# python3 with sympy (tools/packages.txt); without them the tests are not added.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sympy" RESULT_VARIABLE vantor_sympy_missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT vantor_sympy_missing)
    file(GLOB vantor_derivations CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/derivations/*/derive.py")
    add_test(NAME derivation.common COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/derivations/common/selftest.py")
    foreach(script IN LISTS vantor_derivations)
      get_filename_component(dir "${script}" DIRECTORY)
      get_filename_component(name "${dir}" NAME)
      add_test(NAME derivation.${name} COMMAND "${Python3_EXECUTABLE}" "${script}" --check WORKING_DIRECTORY "${dir}")
    endforeach()
  endif()
endif()
