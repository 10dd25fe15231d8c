# The Windows suites, run under wine here. The command-line tool is also
# compared byte for byte with the build for this machine (TARVEX_CLI_NATIVO),
# and the window is tried once in a real X display.
add_dependencies(gui_tests tarvex_windows_runtime)
tarvex_casos(cli_tests)
tarvex_casos(gui_tests TIMEOUT 600)

if(NOT CMAKE_CROSSCOMPILING)
    return() # what follows drives wine from a Linux shell
endif()

# Qt's offscreen platform on Windows takes its typefaces from one folder:
# the design's faces and the ones the memos fall back on, from Debian.
set(letras ${CMAKE_BINARY_DIR}/letras)
file(MAKE_DIRECTORY ${letras})
foreach(cara /usr/share/wine/fonts/ms_sans_serif.ttf /usr/share/wine/fonts/tahoma.ttf
             /usr/share/fonts/truetype/freefont/FreeSans.ttf
             /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
             /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
             /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    file(COPY ${cara} DESTINATION ${letras})
endforeach()

# The tool built for this machine, to compare with (make test builds it).
set(TARVEX_CLI_NATIVO ${PROJECT_SOURCE_DIR}/build/dev/cli/tarvex-cli CACHE FILEPATH
    "tarvex-cli built for this machine, which tarvex-cli.exe must agree with")
add_test(NAME WindowsCli.WritesTheSameBytesAsTheNativeTool
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/WindowsCliCheck.sh ${TARVEX_CLI_NATIVO}
                 $<TARGET_FILE:tarvex-cli>)
add_test(NAME WindowsWindow.OpensTranslatesAndSavesAsANativeToolWould
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/WindowsRealWindowCheck.sh $<TARGET_FILE:tarvex>
                 ${TARVEX_CLI_NATIVO})
# The packages tools/windows writes beside the build: the zip and the
# installer, checked for what they hold and tried under wine.
set(zip ${CMAKE_BINARY_DIR}/tarvex-${PROJECT_VERSION}-windows-x64.zip)
set(msi ${CMAKE_BINARY_DIR}/tarvex-${PROJECT_VERSION}-windows-x64.msi)
add_test(NAME WindowsPackages.ShipStrippedWithWholeLicencesAndQtsSource
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/WindowsPaqueteCheck.sh ${zip} ${msi})
add_test(NAME WindowsInstaller.InstallsUpgradesOpensByAssociationAndLeavesNothing
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/WindowsMsiCheck.sh ${msi}
                 ${CMAKE_BINARY_DIR}/msi/tarvex-0.9-windows-x64.msi ${TARVEX_CLI_NATIVO})
set_tests_properties(WindowsInstaller.InstallsUpgradesOpensByAssociationAndLeavesNothing
                     PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
set_tests_properties(WindowsCli.WritesTheSameBytesAsTheNativeTool PROPERTIES
                     FIXTURES_REQUIRED wine TIMEOUT 900)
set_tests_properties(WindowsWindow.OpensTranslatesAndSavesAsANativeToolWould PROPERTIES
                     FIXTURES_REQUIRED wine TIMEOUT 900 RUN_SERIAL TRUE)
