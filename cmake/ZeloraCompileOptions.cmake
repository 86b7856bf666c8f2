# Shared compile settings for every target of the project.
add_library(zelora_options INTERFACE)
target_compile_options(zelora_options INTERFACE -Wall -Wextra)
# A plug-in must load on any musician's machine: never tune for the build host.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(zelora_options INTERFACE -march=x86-64-v2)
endif()
if(ZELORA_SANITIZE)
  target_compile_options(zelora_options INTERFACE -fsanitize=${ZELORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(zelora_options INTERFACE -fsanitize=${ZELORA_SANITIZE})
endif()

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
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/.config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/.local/share;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/.cache;ZELORA_ONLINE_BASE_URL=http://127.0.0.1:9")
  endforeach()
endfunction()
