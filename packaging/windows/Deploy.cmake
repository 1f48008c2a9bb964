# cmake -DSOURCE= -DPROGRAM= -DQT_PREFIX= -DRUNTIME= -DSTRIP= -DOBJDUMP= -DOUT= -P Deploy.cmake
# Lays out OUT/ (the program and all it loads) and packs it into OUT.zip.
# The folder is made afresh each time, so nothing stale ships. Fails if a
# shipped file imports a DLL of Qt's or of the compiler's that is not shipped.
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/plugins/platforms ${OUT}/plugins/styles ${OUT}/translations ${OUT}/fonts
     ${OUT}/licenses)

file(COPY ${PROGRAM} DESTINATION ${OUT})
foreach(dll Qt6Core Qt6Gui Qt6Widgets)
    file(COPY ${QT_PREFIX}/bin/${dll}.dll DESTINATION ${OUT})
endforeach()
file(COPY ${QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION ${OUT}/plugins/platforms)
# Windows' own look for buttons and boxes, as the program's users know it.
file(COPY ${QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION ${OUT}/plugins/styles)
file(COPY ${RUNTIME} DESTINATION ${OUT})
file(COPY /usr/share/qt6/translations/qtbase_ja.qm DESTINATION ${OUT}/translations)

# The faces the window names, under those names, with their licences; the
# program adds every font in fonts/ at start-up.
file(COPY /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
          /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf
          /usr/share/fonts/opentype/urw-base35/URWBookman-LightItalic.otf
     DESTINATION ${OUT}/fonts)
configure_file(/usr/share/doc/fonts-ipafont-gothic/copyright ${OUT}/fonts/IPAfont-copyright.txt COPYONLY)
configure_file(/usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt ${OUT}/fonts/IPAfont-Readme.txt COPYONLY)
configure_file(/usr/share/doc/fonts-urw-base35/copyright ${OUT}/fonts/URW-base35-copyright.txt COPYONLY)

# Qt is LGPL 3; its source is Debian's qt6-base, built by tools/build-qt-cross.
configure_file(/usr/share/doc/libqt6core6/copyright ${OUT}/licenses/Qt-copyright.txt COPYONLY)
configure_file(/usr/share/common-licenses/LGPL-3 ${OUT}/licenses/LGPL-3.txt COPYONLY)
configure_file(/usr/share/common-licenses/GPL-3 ${OUT}/licenses/GPL-3.txt COPYONLY)
configure_file(${SOURCE}/packaging/copyright ${OUT}/licenses/affinep-copyright.txt COPYONLY)

# Qt looks for its plugins and translations beside the program, not where
# it was built.
file(WRITE ${OUT}/qt.conf "[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n")
# Notepad reads UTF-8 reliably with the byte order mark, and wants CRLF.
file(READ ${SOURCE}/packaging/windows/readme-ja.txt readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}/はじめにお読みください.txt" "${bom}${readme}")

file(GLOB_RECURSE binaries ${OUT}/*.exe ${OUT}/*.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} RESULTS_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${STRIP} failed")
endif()

set(shipped "")
foreach(b ${binaries})
    get_filename_component(n ${b} NAME)
    string(TOLOWER ${n} n)
    list(APPEND shipped ${n})
endforeach()
foreach(b ${binaries})
    execute_process(COMMAND ${OBJDUMP} -p ${b} OUTPUT_VARIABLE dump)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(i ${imports})
        string(REGEX REPLACE "DLL Name: " "" dll "${i}")
        string(TOLOWER ${dll} dll)
        # What is not Qt's or the compiler's (lib*.dll) is Windows' own.
        if(dll IN_LIST shipped OR NOT dll MATCHES "^(qt6|lib|zlib)")
            continue()
        endif()
        message(FATAL_ERROR "${b} needs ${dll}, which is not shipped")
    endforeach()
endforeach()

get_filename_component(parent ${OUT} DIRECTORY)
get_filename_component(name ${OUT} NAME)
file(REMOVE ${OUT}.zip)
# The zip marks its names as UTF-8 only when the packer runs in a UTF-8 locale.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                        ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip --mtime=2000-01-01 ${name}
                WORKING_DIRECTORY ${parent} RESULTS_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "packing ${name}.zip failed")
endif()
file(SIZE ${OUT}.zip size)
math(EXPR mb "${size} / 1048576")
message(STATUS "${OUT}.zip: ${mb} MB")
