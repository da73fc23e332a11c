# vantor_add_plugin(<target>
#     PRODUCT_NAME <name> COMPANY_NAME <vendor> PLUGIN_CODE <4 chars> MANUFACTURER_CODE <4 chars>
#     LV2URI <http uri> [VERSION <x.y.z>] [DESCRIPTION <text>]
#     [COMPANY_WEBSITE <url>] [COMPANY_EMAIL <address>]
#     SOURCES <files>... [LIBS <targets>...])
#
# One application, three deliverables from the same code: <target>_VST3, <target>_LV2 and
# <target>_Standalone (JUCE's wrappers over the shared-code library <target>). The processor's
# factory is the usual JUCE `createPluginFilter`. The web address and e-mail default to the
# application descriptor's, which the product keeps.

# The descriptor's default web address and e-mail, read from its header so that there is one copy.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../framework/ApplicationDescriptor.h" vantor_descriptor_web
     REGEX "String webAddress\\{\"[^\"]*\"\\}")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../framework/ApplicationDescriptor.h" vantor_descriptor_email
     REGEX "String email\\{\"[^\"]*\"\\}")
string(REGEX REPLACE ".*\\{\"([^\"]*)\"\\}.*" "\\1" VANTOR_DESCRIPTOR_WEBSITE "${vantor_descriptor_web}")
string(REGEX REPLACE ".*\\{\"([^\"]*)\"\\}.*" "\\1" VANTOR_DESCRIPTOR_EMAIL "${vantor_descriptor_email}")
if(NOT VANTOR_DESCRIPTOR_WEBSITE OR NOT VANTOR_DESCRIPTOR_EMAIL)
  message(FATAL_ERROR "framework/ApplicationDescriptor.h: no default web address or e-mail found")
endif()

function(vantor_add_plugin target)
  cmake_parse_arguments(ARG "" "PRODUCT_NAME;COMPANY_NAME;PLUGIN_CODE;MANUFACTURER_CODE;LV2URI;VERSION;DESCRIPTION;COMPANY_WEBSITE;COMPANY_EMAIL"
                        "SOURCES;LIBS" ${ARGN})
  foreach(required PRODUCT_NAME COMPANY_NAME PLUGIN_CODE MANUFACTURER_CODE LV2URI)
    if(NOT ARG_${required})
      message(FATAL_ERROR "vantor_add_plugin(${target}): ${required} is required")
    endif()
  endforeach()
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT ARG_DESCRIPTION)
    set(ARG_DESCRIPTION "${ARG_PRODUCT_NAME}")
  endif()
  if(NOT ARG_COMPANY_WEBSITE)
    set(ARG_COMPANY_WEBSITE "${VANTOR_DESCRIPTOR_WEBSITE}")
  endif()
  if(NOT ARG_COMPANY_EMAIL)
    set(ARG_COMPANY_EMAIL "${VANTOR_DESCRIPTOR_EMAIL}")
  endif()
  # The LV2 manifest writes the e-mail as the IRI of foaf:mbox: a bare address would read as a file
  # beside the manifest.
  if(NOT ARG_COMPANY_EMAIL MATCHES "^mailto:")
    set(ARG_COMPANY_EMAIL "mailto:${ARG_COMPANY_EMAIL}")
  endif()

  juce_add_plugin(${target}
    VERSION "${ARG_VERSION}"
    PRODUCT_NAME "${ARG_PRODUCT_NAME}"
    COMPANY_NAME "${ARG_COMPANY_NAME}"
    COMPANY_WEBSITE "${ARG_COMPANY_WEBSITE}"
    COMPANY_EMAIL "${ARG_COMPANY_EMAIL}"
    DESCRIPTION "${ARG_DESCRIPTION}"
    PLUGIN_CODE "${ARG_PLUGIN_CODE}"
    PLUGIN_MANUFACTURER_CODE "${ARG_MANUFACTURER_CODE}"
    LV2URI "${ARG_LV2URI}"
    FORMATS VST3 LV2 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx)

  target_sources(${target} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} vantor_warnings PUBLIC vantor_juce)
  # Debian's JUCE does not write its LV2 defines header from LV2URI: without this the bundle's
  # manifest names the plug-in by its display name and hosts cannot instantiate it.
  target_compile_definitions(${target} PUBLIC JucePlugin_LV2URI="${ARG_LV2URI}")
  foreach(kind VST3 LV2 Standalone)
    target_compile_options(${target}_${kind} PRIVATE -w)
  endforeach()
endfunction()
