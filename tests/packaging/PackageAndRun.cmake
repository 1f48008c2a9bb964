# Builds the .deb from the build tree, unpacks it as dpkg would lay it out and
# starts the unpacked program on the offscreen platform.
#   cmake -D CPACK=... -D CPACK_CONFIG=.../CPackConfig.cmake -D WORK_DIR=...
#         -D VERSION=<project version> -P PackageAndRun.cmake
foreach(var CPACK CPACK_CONFIG WORK_DIR VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

find_program(DPKG_DEB dpkg-deb)
find_program(TIMEOUT timeout)
find_program(GZIP gzip)
find_program(LINTIAN lintian)
if(NOT DPKG_DEB OR NOT TIMEOUT OR NOT GZIP OR NOT LINTIAN)
    message(FATAL_ERROR "dpkg-deb, timeout, gzip and lintian are needed (run tools/install-deps)")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(out_dir ${WORK_DIR}/out)
set(root ${WORK_DIR}/root)
set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${out_dir} ${root} ${home}/runtime)
file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# --- build -----------------------------------------------------------------
execute_process(COMMAND ${CPACK} -G DEB --config ${CPACK_CONFIG} -B ${out_dir}
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed (${rc}):\n${log}")
endif()
file(GLOB debs ${out_dir}/affinep_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one affinep_*.deb in ${out_dir}, found ${count}:\n${log}")
endif()
set(deb ${debs})
message(STATUS "package: ${deb}")

# The control fields the package declares.
function(control_field field outvar)
    execute_process(COMMAND ${DPKG_DEB} --field ${deb} ${field}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE value ERROR_VARIABLE err
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dpkg-deb --field ${field}: ${err}")
    endif()
    set(${outvar} "${value}" PARENT_SCOPE)
endfunction()

set(faults "")
control_field(Package package)
control_field(Version version)
control_field(Section section)
control_field(Architecture arch)
control_field(Depends depends)
control_field(Recommends recommends)
message(STATUS "Depends: ${depends}")
message(STATUS "Recommends: ${recommends}")
if(NOT package STREQUAL "affinep")
    string(APPEND faults "Package is '${package}'\n")
endif()
if(NOT version MATCHES "^${VERSION}(-|$)")
    string(APPEND faults "Version '${version}' is not the project version ${VERSION}\n")
endif()
if(NOT section STREQUAL "education")
    string(APPEND faults "Section is '${section}'\n")
endif()
if(arch STREQUAL "" OR arch STREQUAL "all")
    string(APPEND faults "Architecture '${arch}' for a compiled program\n")
endif()

# The libraries carry a version bound only when dpkg-shlibdeps named them,
# which tells its result from a hand-written list.
foreach(lib libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
    string(REPLACE "+" "\\+" lib_re "${lib}")
    if(NOT depends MATCHES "(^|, *)${lib_re} \\(>= [^)]+\\)")
        string(APPEND faults "Depends lacks ${lib} with a version from dpkg-shlibdeps\n")
    endif()
endforeach()
foreach(data fonts-ipafont-gothic fonts-ipafont-mincho fonts-urw-base35 qt6-translations-l10n)
    if(NOT depends MATCHES "(^|, *)${data}(,|$| )")
        string(APPEND faults "Depends lacks ${data}\n")
    endif()
endforeach()
# A Wayland session without XWayland needs Qt's Wayland plugin; X11 does not.
if(NOT recommends MATCHES "(^|, *)qt6-wayland(,|$| )")
    string(APPEND faults "Recommends lacks qt6-wayland\n")
endif()

# What the package unpacks to.
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${root} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed: ${err}")
endif()

set(app_id org.example.affinep)
set(program ${root}/usr/bin/affinep)
foreach(f usr/bin/affinep
          usr/share/applications/${app_id}.desktop
          usr/share/metainfo/${app_id}.metainfo.xml
          usr/share/mime/packages/${app_id}.xml
          usr/share/icons/hicolor/scalable/apps/${app_id}.svg
          usr/share/man/man1/affinep.1.gz
          usr/share/doc/affinep/copyright
          usr/share/doc/affinep/changelog.Debian.gz)
    if(NOT EXISTS ${root}/${f})
        string(APPEND faults "missing /${f}\n")
    endif()
endforeach()

# A PNG's width and height are the two big-endian words after the IHDR tag.
foreach(size 48 256)
    set(png ${root}/usr/share/icons/hicolor/${size}x${size}/apps/${app_id}.png)
    if(NOT EXISTS ${png})
        string(APPEND faults "missing the ${size} px icon\n")
        continue()
    endif()
    file(READ ${png} header LIMIT 24 HEX)
    math(EXPR expect "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expect}" 2 -1 expect)
    string(LENGTH "${expect}" len)
    while(len LESS 8)
        string(PREPEND expect 0)
        math(EXPR len "${len} + 1")
    endwhile()
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${expect}${expect}$")
        string(APPEND faults "the ${size} px icon is not a ${size}x${size} PNG (${header})\n")
    endif()
endforeach()

set(metainfo ${root}/usr/share/metainfo/${app_id}.metainfo.xml)
if(EXISTS ${metainfo})
    file(READ ${metainfo} text)
    if(NOT text MATCHES "<release version=\"([^\"]+)\"")
        string(APPEND faults "the metainfo names no release\n")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        string(APPEND faults "the newest release in the metainfo is ${CMAKE_MATCH_1}, "
                             "the project is ${VERSION}\n")
    endif()
endif()

# The changelog's newest entry is this package's version, and the manual
# page is the one of this program.
function(gunzip file outvar)
    execute_process(COMMAND ${GZIP} -dc ${file}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        set(text "")
        message(WARNING "gzip -dc ${file}: ${err}")
    endif()
    set(${outvar} "${text}" PARENT_SCOPE)
endfunction()
set(changelog ${root}/usr/share/doc/affinep/changelog.Debian.gz)
if(EXISTS ${changelog})
    gunzip(${changelog} text)
    if(NOT text MATCHES "^affinep \\(([^)]+)\\) ")
        string(APPEND faults "the changelog does not begin with an affinep entry\n")
    elseif(NOT CMAKE_MATCH_1 STREQUAL version)
        string(APPEND faults "the changelog's newest entry is ${CMAKE_MATCH_1}, the package is ${version}\n")
    endif()
endif()
set(manpage ${root}/usr/share/man/man1/affinep.1.gz)
if(EXISTS ${manpage})
    gunzip(${manpage} text)
    foreach(expect "^\\.TH AFFINEP 1 " "\n\\.SH NAME\naffinep \\\\- " "\\\\-\\\\-scale" "Alt\\+X")
        if(NOT text MATCHES "${expect}")
            string(APPEND faults "the manual page lacks ${expect}\n")
        endif()
    endforeach()
endif()

# Whether the metainfo, the desktop entry and the icon find each other where
# the package puts them.
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic ${root}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0 OR log MATCHES "pedantic:|infos:|warnings:|errors:")
        string(APPEND faults "appstreamcli validate-tree:\n${log}\n")
    endif()
else()
    string(APPEND faults "appstreamcli is missing (run tools/install-deps)\n")
endif()

# The desktop as dpkg's triggers leave it: the lesson type known by name and
# by content (a lesson renamed still is one), this program its default
# application, and PNG and SVG left to the programs that own them.
find_program(UPDATE_MIME update-mime-database)
find_program(UPDATE_DESKTOP update-desktop-database)
find_program(XDG_MIME xdg-mime)
if(UPDATE_MIME AND UPDATE_DESKTOP AND XDG_MIME)
    execute_process(COMMAND ${UPDATE_MIME} ${root}/usr/share/mime RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(APPEND faults "update-mime-database failed: ${err}\n")
    endif()
    execute_process(COMMAND ${UPDATE_DESKTOP} ${root}/usr/share/applications RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        string(APPEND faults "update-desktop-database: ${err}\n")
    endif()
    set(lesson_text "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\ncomposite 1 shown 1 steps 0\n")
    string(APPEND lesson_text "composite 2 shown 1 steps 0\npoints 0\nend\n")
    file(WRITE "${home}/授業 1.affinep" "${lesson_text}")
    file(WRITE "${home}/lesson without an ending" "${lesson_text}")
    set(desktop_env ${CMAKE_COMMAND} -E env --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION
        HOME=${home} XDG_DATA_HOME=${home}/data XDG_CONFIG_HOME=${home}/config
        XDG_DATA_DIRS=${root}/usr/share:/usr/share)
    foreach(file "授業 1.affinep" "lesson without an ending")
        execute_process(COMMAND ${desktop_env} ${XDG_MIME} query filetype "${home}/${file}"
                        OUTPUT_VARIABLE type ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT type STREQUAL "application/x-affinep-lesson")
            string(APPEND faults "xdg-mime query filetype '${file}' gives '${type}' ${err}\n")
        endif()
    endforeach()
    foreach(type application/x-affinep-lesson image/png image/svg+xml)
        execute_process(COMMAND ${desktop_env} ${XDG_MIME} query default ${type}
                        OUTPUT_VARIABLE default ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(type STREQUAL "application/x-affinep-lesson" AND NOT default STREQUAL "${app_id}.desktop")
            string(APPEND faults "the default application of lessons is '${default}' ${err}\n")
        elseif(NOT type STREQUAL "application/x-affinep-lesson" AND default STREQUAL "${app_id}.desktop")
            string(APPEND faults "affinep claims ${type}\n")
        endif()
    endforeach()
    # GLib, which GNOME's and Xfce's file managers ask: it drops an entry whose
    # TryExec names no program on PATH, and then offers another program.
    find_program(GIO gio)
    if(GIO)
        set(gio_env ${desktop_env} LC_ALL=C.UTF-8 "PATH=${root}/usr/bin:$ENV{PATH}")
        execute_process(COMMAND ${gio_env} ${GIO} mime application/x-affinep-lesson
                        OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(REGEX MATCH "^[^\n]*" first "${out}")
        if(NOT first MATCHES ": ${app_id}\\.desktop$")
            string(APPEND faults "gio mime application/x-affinep-lesson:\n${out}${err}\n")
        endif()
        # gio launch runs the entry's Exec line with a lesson: a stand-in named
        # affinep, first on PATH, writes down what it was given.
        set(stand_in ${WORK_DIR}/stand-in)
        file(MAKE_DIRECTORY ${stand_in})
        file(WRITE ${stand_in}/affinep "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.args\"\n")
        file(CHMOD ${stand_in}/affinep PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        file(REMOVE ${stand_in}/affinep.args)
        execute_process(COMMAND ${desktop_env} LC_ALL=C.UTF-8 "PATH=${stand_in}:${root}/usr/bin:$ENV{PATH}"
                                ${GIO} launch ${root}/usr/share/applications/${app_id}.desktop "${home}/授業 1.affinep"
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        # The stand-in runs on its own once gio has started it.
        foreach(i RANGE 600)
            if(EXISTS ${stand_in}/affinep.args)
                break()
            endif()
            execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.05)
        endforeach()
        if(EXISTS ${stand_in}/affinep.args)
            file(READ ${stand_in}/affinep.args args)
        else()
            set(args "")
        endif()
        if(NOT rc EQUAL 0 OR NOT args STREQUAL "${home}/授業 1.affinep\n")
            string(APPEND faults "gio launch on the entry with a lesson (${rc}): gave '${args}' ${out}${err}\n")
        endif()
    else()
        string(APPEND faults "gio is missing (run tools/install-deps)\n")
    endif()
else()
    string(APPEND faults "update-mime-database, update-desktop-database or xdg-mime is missing (run tools/install-deps)\n")
endif()

# Debian's own checks: no error, and no warning but the one that stays:
# initial-upload-closes-no-bugs asks the first changelog entry to close the
# Debian bug that announces the package (an ITP), and this package is not
# uploaded to Debian, so there is none.
execute_process(COMMAND ${LINTIAN} --fail-on error --display-info ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE err)
message(STATUS "lintian:\n${log}")
if(NOT rc EQUAL 0 OR log MATCHES "(^|\n)E: ")
    string(APPEND faults "lintian reports errors (${rc}):\n${log}${err}\n")
endif()
string(REGEX MATCHALL "(^|\n)W: [^\n]*" warnings "${log}")
foreach(w IN LISTS warnings)
    if(NOT w MATCHES "W: affinep: initial-upload-closes-no-bugs ")
        string(APPEND faults "lintian warns:${w}\n")
    endif()
endforeach()

if(NOT faults STREQUAL "")
    message(FATAL_ERROR "the package is wrong:\n${faults}")
endif()

# The installed program starts. Still running when timeout ends it (124) means it came up and sat in its
# event loop; anything else is a crash, a missing library or an early exit.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
        QT_QPA_PLATFORM=offscreen
        HOME=${home}
        XDG_RUNTIME_DIR=${home}/runtime
        XDG_CONFIG_HOME=${home}/config
        XDG_CACHE_HOME=${home}/cache
        ${TIMEOUT} --kill-after=5 4 ${program}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 124)
    message(FATAL_ERROR "the unpacked affinep ended by itself (${rc}) instead of "
                        "running until stopped\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT err STREQUAL "")
    message(STATUS "affinep said:\n${err}")
endif()
message(STATUS "the unpacked affinep ran until stopped")
