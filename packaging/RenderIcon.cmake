# affinep_render_icon(<size> <png> <rendered-var>)
# Adds the rule that renders the program's icon drawing as a <size> px square
# PNG at <png>; <rendered-var> is false when no renderer is installed (the
# caller then goes without). rsvg-convert first, ImageMagick otherwise.
find_program(AFFINEP_RSVG_CONVERT rsvg-convert)
find_program(AFFINEP_IMAGEMAGICK convert)
set(AFFINEP_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/org.example.affinep.svg)

function(affinep_render_icon size png rendered_var)
    if(AFFINEP_RSVG_CONVERT)
        set(render ${AFFINEP_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${AFFINEP_ICON_SVG})
    elseif(AFFINEP_IMAGEMAGICK)
        set(render ${AFFINEP_IMAGEMAGICK} -background none -density 384
                   ${AFFINEP_ICON_SVG} -resize ${size}x${size} PNG32:${png})
    else()
        message(WARNING "Neither rsvg-convert nor ImageMagick found: "
                        "no ${size} px icon (run tools/install-deps)")
        set(${rendered_var} FALSE PARENT_SCOPE)
        return()
    endif()
    get_filename_component(dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${render}
        DEPENDS ${AFFINEP_ICON_SVG}
        COMMENT "Rendering the ${size} px icon"
        VERBATIM)
    set(${rendered_var} TRUE PARENT_SCOPE)
endfunction()
