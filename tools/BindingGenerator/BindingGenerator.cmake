# binding_declarations(TARGET <target> SIDE native|script DECLARATIONS <files>...
#                      [FOLDER <folder below the build root>])
#
# Runs the binding generator for each declaration (paths relative to the source root) and adds
# the generated <stem>.cpp files to the target. Outputs go to <build>/<folder>/<side>/ (the folder
# is Bindings/generated unless given), included as "<folder>/<side>/<stem>.h"; one command per
# declaration, so a changed declaration regenerates its own files only.
include_guard(GLOBAL)

function(binding_declarations)
  cmake_parse_arguments(ARG "" "TARGET;SIDE;FOLDER" "DECLARATIONS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER "Bindings/generated")
  endif()
  set(out_dir "${CMAKE_BINARY_DIR}/${ARG_FOLDER}/${ARG_SIDE}")
  foreach(declaration IN LISTS ARG_DECLARATIONS)
    get_filename_component(stem "${declaration}" NAME_WE)
    add_custom_command(
      OUTPUT "${out_dir}/${stem}.h" "${out_dir}/${stem}.cpp"
      COMMAND bindinggen ${ARG_SIDE} "${declaration}" "${out_dir}" "${ARG_FOLDER}"
      DEPENDS "${CMAKE_SOURCE_DIR}/${declaration}" bindinggen
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
      COMMENT "Generating the ${ARG_SIDE} binding of ${declaration}"
      VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${out_dir}/${stem}.cpp" "${out_dir}/${stem}.h")
  endforeach()
  target_include_directories(${ARG_TARGET} PUBLIC "${CMAKE_BINARY_DIR}")
endfunction()
