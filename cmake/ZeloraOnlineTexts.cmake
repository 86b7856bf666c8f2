# The online texts on JUCE's core module alone, for the builds that leave out
# the rest of JUCE (the sanitizer builds): their fetching thread, its hand-over
# and its cancellation run under the sanitizers at the cost of one module.
#   zelora_juce_core      JUCE's core module, compiled once
#   zelora_online_texts   ui/Processors/OnlineTexts.cpp on it
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELORA_CURL REQUIRED IMPORTED_TARGET libcurl)

add_library(zelora_juce_core STATIC)
target_link_libraries(zelora_juce_core PRIVATE juce::juce_core zelora_options PUBLIC PkgConfig::ZELORA_CURL)
target_compile_definitions(zelora_juce_core PUBLIC
  JUCE_USE_CURL=1 JUCE_WEB_BROWSER=0 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_REPORT_APP_USAGE=0)
# Third-party code: built quietly.
target_compile_options(zelora_juce_core PRIVATE -w)
target_include_directories(zelora_juce_core SYSTEM INTERFACE
  $<TARGET_PROPERTY:zelora_juce_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(zelora_juce_core INTERFACE
  $<TARGET_PROPERTY:zelora_juce_core,COMPILE_DEFINITIONS>)
target_compile_features(zelora_juce_core PUBLIC cxx_std_20)

add_library(zelora_online_texts STATIC
  "${PROJECT_SOURCE_DIR}/ui/Processors/OnlineTexts.cpp" "${PROJECT_SOURCE_DIR}/ui/Processors/OnlineTexts.h")
target_include_directories(zelora_online_texts PUBLIC "${PROJECT_SOURCE_DIR}/ui")
target_link_libraries(zelora_online_texts PUBLIC zelora_juce_core zelora_options PRIVATE ${CMAKE_DL_LIBS})
