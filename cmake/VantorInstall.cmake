# vantor_install_product(<target> ICON_NAME <name> GENERIC_NAME <text> COMMENT <text>)
#
# What `cmake --install` puts below the prefix for the product made by vantor_add_plugin(<target>):
#   lib/vst3/<name>.vst3, lib/lv2/<name>.lv2   the plug-in bundles, where Linux hosts scan (the plain
#                                              lib folder, never the multiarch one)
#   bin/<name>                                 the standalone program
#   share/applications/<ICON_NAME>.desktop     its desktop entry, naming the installed program
#   share/icons/hicolor/<size>/apps/           its icon, drawn by the art generator into
#                                              <build>/share/icons
# The picture archives and the manual install from tools/art and docs/manual. Every installed binary
# is stripped of its debug information here, whatever the install's options: the bundles are folders,
# which `cmake --install --strip` does not reach.
function(vantor_install_product target)
  cmake_parse_arguments(ARG "" "ICON_NAME;GENERIC_NAME;COMMENT" "" ${ARGN})
  get_target_property(vst3_bundle ${target}_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
  get_target_property(lv2_bundle ${target}_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
  get_target_property(product_name ${target} JUCE_PRODUCT_NAME)
  install(DIRECTORY "${vst3_bundle}" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
  install(DIRECTORY "${lv2_bundle}" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
  install(TARGETS ${target}_Standalone RUNTIME DESTINATION bin)

  set(icons_dir "${CMAKE_BINARY_DIR}/share/icons")
  set(sizes 16 32 48 64 128 256)
  set(icons)
  foreach(size IN LISTS sizes)
    list(APPEND icons "${icons_dir}/hicolor/${size}x${size}/apps/${ARG_ICON_NAME}.png")
  endforeach()
  add_custom_command(OUTPUT ${icons}
                     COMMAND vantor_art --icons "${icons_dir}" "${ARG_ICON_NAME}" ${sizes}
                     DEPENDS vantor_art
                     COMMENT "Drawing the desktop icon")
  add_custom_target(${target}_icons ALL DEPENDS ${icons})
  install(DIRECTORY "${icons_dir}/" DESTINATION share/icons)

  set(binaries
      "lib/vst3/${product_name}.vst3/Contents/$<PATH:GET_FILENAME,$<TARGET_FILE_DIR:${target}_VST3>>/$<TARGET_FILE_NAME:${target}_VST3>"
      "lib/lv2/${product_name}.lv2/$<TARGET_FILE_NAME:${target}_LV2>"
      "bin/$<TARGET_FILE_NAME:${target}_Standalone>")
  install(CODE "set(vantor_strip \"${CMAKE_STRIP}\")
set(vantor_binaries \"${binaries}\")
set(vantor_program \"$<TARGET_FILE_NAME:${target}_Standalone>\")
set(vantor_entry_dir \"${CMAKE_CURRENT_BINARY_DIR}\")
set(vantor_entry_values \"${product_name}\" \"${ARG_GENERIC_NAME}\" \"${ARG_COMMENT}\" \"${ARG_ICON_NAME}\")")
  install(CODE [[
    foreach(binary IN LISTS vantor_binaries)
      set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}")
      execute_process(COMMAND "${vantor_strip}" --strip-unneeded "${file}" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "Cannot strip ${file}")
      endif()
    endforeach()

    # The entry names the program where this install puts it, so it is written now. Exec quotes the
    # path (it holds spaces); inside the quotes \ " ` $ are escaped, then the value's own escapes
    # double every backslash, and % is doubled.
    set(program "${CMAKE_INSTALL_PREFIX}/bin/${vantor_program}")
    string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" quoted "${program}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" plain "${program}")
    list(GET vantor_entry_values 0 name)
    list(GET vantor_entry_values 1 generic_name)
    list(GET vantor_entry_values 2 comment)
    list(GET vantor_entry_values 3 icon)
    # A folder of this install's own: an entry left by an install as another user cannot block it.
    # The per-user install names a scratch folder of its own for it, and writes nothing into the
    # build tree.
    if(DEFINED VANTOR_INSTALL_SCRATCH)
      set(vantor_entry_dir "${VANTOR_INSTALL_SCRATCH}")
    endif()
    string(RANDOM LENGTH 12 tag)
    set(entry "${vantor_entry_dir}/desktop-entry-${tag}/${icon}.desktop")
    file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Version=1.4
Name=${name}
GenericName=${generic_name}
Comment=${comment}
Icon=${icon}
TryExec=${plain}
Exec=\"${quoted}\"
Terminal=false
Categories=AudioVideo;Audio;
Keywords=guitar;bass;amplifier;cabinet;effects;
")
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${entry}")
    get_filename_component(entry_dir "${entry}" DIRECTORY)
    file(REMOVE_RECURSE "${entry_dir}")
  ]])
endfunction()
