# What the programs need beside them on Windows, copied next to them in the
# build (so that the tests run under wine as they would there) and packed
# with them in tarvex-1.0-windows-x64.zip: Qt's libraries and the plugins
# the window uses, the compiler's run-time libraries, Qt's Spanish texts and
# the licences of everything that goes in. The typefaces are the system's
# own: MS Sans Serif and Tahoma come with Windows, and so does Segoe UI
# Symbol, which draws the control codes' symbols.
set(mingw_runtime)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE ruta OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ruta}")
        find_file(ruta_${dll} ${dll} PATHS /usr/${TARVEX_MINGW}/lib REQUIRED NO_CACHE)
        set(ruta ${ruta_${dll}})
    endif()
    list(APPEND mingw_runtime ${ruta})
endforeach()

find_file(TARVEX_QTBASE_ES qtbase_es.qm
          PATHS /usr/share/qt6/translations ${QT6_INSTALL_PREFIX}/translations REQUIRED
          NO_CMAKE_FIND_ROOT_PATH)

set(bin ${CMAKE_BINARY_DIR}/bin)
add_custom_target(tarvex_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
            $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Test> ${mingw_runtime} ${bin}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
            $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${bin}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
            ${bin}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TARVEX_QTBASE_ES} ${bin}/translations
    VERBATIM)
# Debian keeps the compiler's libraries with their symbols, and Qt's build
# keeps its debug sections: what ships goes stripped of both, symbol tables
# too, from these copies (CPack strips only what install(TARGETS)
# installs).
set(runtime_en_bin)
foreach(dll ${mingw_runtime})
    get_filename_component(nombre ${dll} NAME)
    list(APPEND runtime_en_bin ${bin}/${nombre})
endforeach()
set(qt_en_bin ${bin}/$<TARGET_FILE_NAME:Qt6::Core> ${bin}/$<TARGET_FILE_NAME:Qt6::Gui>
              ${bin}/$<TARGET_FILE_NAME:Qt6::Widgets>)
set(plataforma_en_bin ${bin}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>)
set(estilo_en_bin ${bin}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>)
add_custom_command(TARGET tarvex_windows_runtime POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-all ${runtime_en_bin} ${qt_en_bin} ${plataforma_en_bin}
            ${estilo_en_bin}
    VERBATIM)

install(FILES ${qt_en_bin} ${runtime_en_bin} DESTINATION .)
install(FILES ${plataforma_en_bin} DESTINATION platforms)
install(FILES ${estilo_en_bin} DESTINATION styles)
install(FILES ${TARVEX_QTBASE_ES} DESTINATION translations)

# Licences, as a Windows user reads them (CRLF line ends): the program's
# own, Debian's records of Qt's, GCC's (with its Runtime Library Exception),
# MinGW-w64's and utf8proc's, and the whole text of every licence those
# records point to in /usr/share/common-licenses, which Windows does not
# have: each goes into licencias/ and the records name it there. With them,
# where Qt's source comes from and how this Qt was configured.
set(licencias ${CMAKE_BINARY_DIR}/licencias)
# tools/windows builds Qt from the source of the same version as this
# machine's Qt tools.
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev-tools
                OUTPUT_VARIABLE TARVEX_QT_DEBIAN OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${licencias})
function(tarvex_texto_de_windows texto destino)
    string(REGEX REPLACE "\r?\n" "\r\n" texto "${texto}")
    file(WRITE ${destino} "${texto}")
endfunction()
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright propio)
tarvex_texto_de_windows("${propio}" ${CMAKE_BINARY_DIR}/LICENCIA.txt)
set(textos_comunes)
foreach(paquete libqt6core6 gcc-mingw-w64-base mingw-w64-common libutf8proc2)
    if(NOT EXISTS /usr/share/doc/${paquete}/copyright)
        continue()
    endif()
    file(READ /usr/share/doc/${paquete}/copyright registro)
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+-]+(\\.[0-9]+)?" citados
           "${registro}")
    list(APPEND textos_comunes ${citados})
    string(REGEX REPLACE "/usr/share/common-licenses/([A-Za-z0-9+-]+(\\.[0-9]+)?)"
           "licencias\\\\\\1.txt" registro "${registro}")
    tarvex_texto_de_windows("${registro}" ${licencias}/${paquete}.txt)
endforeach()
list(REMOVE_DUPLICATES textos_comunes)
foreach(ruta ${textos_comunes})
    get_filename_component(nombre ${ruta} NAME)
    file(READ ${ruta} texto)
    tarvex_texto_de_windows("${texto}" ${licencias}/${nombre}.txt)
endforeach()
file(READ ${PROJECT_SOURCE_DIR}/tools/qt-windows.opciones opciones_de_qt)
string(REGEX REPLACE "#[^\n]*\n" "" opciones_de_qt "${opciones_de_qt}")
string(REGEX REPLACE "[ \n]+" " " opciones_de_qt "${opciones_de_qt}")
string(STRIP "${opciones_de_qt}" opciones_de_qt)
tarvex_texto_de_windows("Las bibliotecas Qt ${Qt6Core_VERSION} que acompañan a Tarvex (Qt6Core.dll,
Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll, styles\\qwindowsvistastyle.dll)
se construyeron sin cambios a partir del paquete fuente qt6-base de Debian
${TARVEX_QT_DEBIAN}, con MinGW-w64, bajo la LGPL-3 (LGPL-3.txt, GPL-3.txt y
libqt6core6.txt en esta carpeta). Ese paquete fuente, tal como se descargó,
se distribuye junto a tarvex-${PROJECT_VERSION}-windows-x64.zip (qt6-base_*.dsc y los
archivos que nombra); también está en https://sources.debian.org/src/qt6-base/
y en https://download.qt.io/. Se configuró así:

  configure ${opciones_de_qt}

The Qt ${Qt6Core_VERSION} libraries shipped with Tarvex were built unchanged from Debian's
qt6-base source package ${TARVEX_QT_DEBIAN} with MinGW-w64, under the LGPL-3 (see
LGPL-3.txt, GPL-3.txt and libqt6core6.txt here). That source package, as
fetched, is distributed beside the zip (qt6-base_*.dsc and the files it
names); it is also at https://sources.debian.org/src/qt6-base/. It was
configured as above.
" ${licencias}/Qt-fuente.txt)
install(FILES ${CMAKE_BINARY_DIR}/LICENCIA.txt DESTINATION .)
install(DIRECTORY ${licencias}/ DESTINATION licencias)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "Tarvex Software")
set(CPACK_PACKAGE_FILE_NAME tarvex-${PROJECT_VERSION}-windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
