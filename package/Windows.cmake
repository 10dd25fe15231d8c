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
# Debian keeps the compiler's libraries with their symbols; they go stripped.
set(runtime_en_bin)
foreach(dll ${mingw_runtime})
    get_filename_component(nombre ${dll} NAME)
    add_custom_command(TARGET tarvex_windows_runtime POST_BUILD
        COMMAND ${CMAKE_STRIP} --strip-unneeded ${bin}/${nombre} VERBATIM)
    list(APPEND runtime_en_bin ${bin}/${nombre})
endforeach()

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${runtime_en_bin}
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${TARVEX_QTBASE_ES} DESTINATION translations)

# Licences: the program's own, and Debian's record of Qt's, GCC's, MinGW-w64's
# and utf8proc's where the build has them (built on Debian; on Windows, Qt's
# installer keeps its own).
install(FILES copyright DESTINATION . RENAME LICENCIA.txt)
foreach(paquete libqt6core6 gcc-mingw-w64-base mingw-w64-common libutf8proc2)
    if(EXISTS /usr/share/doc/${paquete}/copyright)
        install(FILES /usr/share/doc/${paquete}/copyright DESTINATION licencias
                RENAME ${paquete}.txt)
    endif()
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "Tarvex Software")
set(CPACK_PACKAGE_FILE_NAME tarvex-${PROJECT_VERSION}-windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
