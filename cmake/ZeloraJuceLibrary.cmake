# JUCE's modules compiled once into a static library that many targets link:
# JUCE otherwise compiles its modules into every target that uses them.
# Users get the headers and the settings, not the sources.
find_package(PkgConfig REQUIRED)
# Debian's JUCE ships no codec sources: FLAC and Ogg Vorbis come from the system.
pkg_check_modules(ZELORA_CODECS REQUIRED IMPORTED_TARGET GLOBAL flac vorbis vorbisenc vorbisfile ogg)

# zelora_add_juce_library(<name> [<extra compile definitions>...])
function(zelora_add_juce_library name)
  add_library(${name} STATIC)
  target_link_libraries(${name}
    PRIVATE
      juce::juce_core juce::juce_events juce::juce_data_structures
      juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
      juce::juce_audio_basics juce::juce_audio_formats juce::juce_audio_devices
      juce::juce_audio_processors juce::juce_audio_utils
    PUBLIC
      PkgConfig::ZELORA_CODECS
      juce::pkgconfig_JUCE_CURL_LINUX_DEPS
      juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_compile_definitions(${name} PUBLIC
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    ${ARGN})
  # JUCE's own sources are third-party code: build them quietly, with the
  # project's target architecture and (unless ZELORA_SANITIZE_JUCE is off)
  # its sanitizer settings.
  target_compile_options(${name} PRIVATE -w)
  if(ZELORA_SANITIZE_JUCE)
    target_link_libraries(${name} PRIVATE zelora_options)
  else()
    target_link_libraries(${name} PRIVATE zelora_arch)
  endif()
  # Re-export what the modules ask of their users, without their sources.
  target_include_directories(${name} SYSTEM INTERFACE
    $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} INTERFACE
    $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()
