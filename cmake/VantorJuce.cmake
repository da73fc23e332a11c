# JUCE 7.0.5 from Debian, compiled once into static libraries that the project's targets link.
#
#   vantor_juce       every module an application, its editor, its plug-in wrappers and the
#                     standalone holder need; no plug-in hosting.
#   vantor_juce_host  the modules a plug-in host needs, with VST3 and LV2 hosting compiled in
#                     (used by the test that loads the built plug-ins).
#
# vantor_add_plugin (cmake/VantorPlugin.cmake) turns an application into VST3, LV2 and Standalone
# targets over vantor_juce.

find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE leaves these out of its module metadata.
pkg_check_modules(VANTOR_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
                  flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib libcurl)

set(VANTOR_JUCE_OPTIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# vantor_add_juce_library(<name> MODULES <juce modules>... [DEFINITIONS <defs>...])
function(vantor_add_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  set(modules)
  foreach(module IN LISTS ARG_MODULES)
    list(APPEND modules juce::${module})
  endforeach()
  # The module sources compile here once; the modules' own warnings are not ours to fix.
  target_link_libraries(${name}
    PRIVATE ${modules}
    PUBLIC juce::juce_recommended_config_flags PkgConfig::VANTOR_JUCE_SYSTEM)
  target_compile_options(${name} PRIVATE -w)
  target_compile_definitions(${name} PUBLIC ${VANTOR_JUCE_OPTIONS} ${ARG_DEFINITIONS})
  # Consumers see the module headers (as system headers, so that -Wall stays on our code only)
  # and the module-availability definitions the modules set.
  target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

vantor_add_juce_library(vantor_juce
  MODULES juce_audio_utils juce_audio_processors juce_audio_devices juce_audio_formats
          juce_audio_basics juce_gui_extra juce_gui_basics juce_graphics juce_data_structures
          juce_events juce_core
  DEFINITIONS JUCE_PLUGINHOST_VST3=0 JUCE_PLUGINHOST_LV2=0 JUCE_MODAL_LOOPS_PERMITTED=0)

vantor_add_juce_library(vantor_juce_host
  MODULES juce_audio_processors juce_audio_basics juce_gui_extra juce_gui_basics juce_graphics
          juce_data_structures juce_events juce_core
  DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1
              # The hosting test runs the message loop for a while to let an editor open.
              JUCE_MODAL_LOOPS_PERMITTED=1)
