# Installs the build into a scratch prefix and checks that a desktop gets
# both programs, a launcher for text files and its icon at every size, the manual pages in
# English and Spanish, the software centre's description, the copyright and
# the changelog, and the file managers' entries for many files.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE resultado OUTPUT_QUIET)
if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${resultado}")
endif()
foreach(archivo bin/tarvex bin/tarvex-cli share/applications/tarvex.desktop
        share/icons/hicolor/16x16/apps/tarvex.png share/icons/hicolor/24x24/apps/tarvex.png
        share/icons/hicolor/32x32/apps/tarvex.png share/icons/hicolor/48x48/apps/tarvex.png
        share/icons/hicolor/64x64/apps/tarvex.png share/icons/hicolor/128x128/apps/tarvex.png
        share/icons/hicolor/256x256/apps/tarvex.png share/icons/hicolor/scalable/apps/tarvex.svg
        share/man/man1/tarvex.1.gz
        share/man/man1/tarvex-cli.1.gz share/man/es/man1/tarvex.1.gz
        share/man/es/man1/tarvex-cli.1.gz share/metainfo/es.tarvex.Tarvex.metainfo.xml
        share/doc/tarvex/copyright share/doc/tarvex/changelog.gz
        share/mime/packages/tarvex.xml
        share/kio/servicemenus/tarvex-codificar.desktop
        share/kio/servicemenus/tarvex-decodificar.desktop
        share/nemo/actions/tarvex-codificar.nemo_action
        share/nemo/actions/tarvex-decodificar.nemo_action
        share/file-manager/actions/tarvex-codificar.desktop
        share/file-manager/actions/tarvex-decodificar.desktop)
    if(NOT EXISTS "${PREFIX}/${archivo}")
        message(FATAL_ERROR "not installed: ${archivo}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/tarvex.desktop" lanzador)
# The file manager's "Open with" hands the launcher the files.
foreach(linea "Exec=tarvex %F" "Icon=tarvex" "MimeType=text/plain;" "Name=Tarvex")
    string(FIND "${lanzador}" "${linea}" donde)
    if(donde LESS 0)
        message(FATAL_ERROR "the launcher lacks ${linea}")
    endif()
endforeach()
# Each entry of the file managers hands all the selected files to one
# program, in the way its name says.
foreach(entrada kio/servicemenus/tarvex-%s.desktop nemo/actions/tarvex-%s.nemo_action
        file-manager/actions/tarvex-%s.desktop)
    foreach(sentido codificar decodificar)
        string(REPLACE "%s" "${sentido}" archivo "${entrada}")
        file(READ "${PREFIX}/share/${archivo}" texto)
        string(FIND "${texto}" "Exec=tarvex --${sentido} %F\n" donde)
        if(donde LESS 0)
            message(FATAL_ERROR "${archivo} does not start tarvex --${sentido} on the files")
        endif()
    endforeach()
endforeach()
