# Shared compile settings for every target of the project.
# zelora_arch: the target architecture alone (for third-party code built
# without the sanitizers); zelora_options: everything.
add_library(zelora_arch INTERFACE)
# A plug-in must load on any musician's machine: never tune for the build host.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(zelora_arch INTERFACE -march=x86-64-v2)
endif()
add_library(zelora_options INTERFACE)
target_compile_options(zelora_options INTERFACE -Wall -Wextra)
target_link_libraries(zelora_options INTERFACE zelora_arch)
if(ZELORA_SANITIZE)
  target_compile_options(zelora_options INTERFACE -fsanitize=${ZELORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(zelora_options INTERFACE -fsanitize=${ZELORA_SANITIZE})
endif()

# The environment of every test: a private home with its XDG folders, and the
# online texts pointed at a closed local port, so that no test touches the
# user's files or the network.
function(zelora_test_environment home out_var)
  set(${out_var}
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/.config"
    "XDG_DATA_HOME=${home}/.local/share"
    "XDG_CACHE_HOME=${home}/.cache"
    "ZELORA_ONLINE_BASE_URL=http://127.0.0.1:9"
    PARENT_SCOPE)
endfunction()

# Registers the GoogleTest cases of a target with the test environment.
# gtest_discover_tests (CMake 3.25) hands a list-valued property on as
# separate arguments, which would set only the first variable: a script run
# after the discovered tests are added sets the environment on them.
# zelora_discover_tests(<target> <home> [<property> <value>...])
function(zelora_discover_tests target home)
  zelora_test_environment("${home}" environment)
  file(MAKE_DIRECTORY "${home}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS PROPERTIES ${ARGN})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${script}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Adds one GoogleTest executable per source file found under a folder.
# zelora_add_test_folder(<folder> <link targets...>)
function(zelora_add_test_folder folder)
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${folder}_${name}")
    add_executable(${target} "${src}")
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main zelora_options)
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    zelora_discover_tests(${target} "${CMAKE_BINARY_DIR}/test-home" LABELS ${folder})
  endforeach()
endfunction()

# Runs every discovered test of a target alone (for tests that time host
# calls), after zelora_discover_tests or zelora_add_test_folder made them.
function(zelora_run_tests_alone target)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_alone.cmake")
  file(WRITE "${script}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES RUN_SERIAL TRUE)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
