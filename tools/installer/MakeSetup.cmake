# Makes the setup program from the staged product, in two runs of makensis, so that everything it carries is
# signed before it goes in (Sign.cmake):
#   1. the uninstaller: makensis makes it and hands it to !uninstfinalize, which signs it and keeps a copy;
#   2. Uninstall.exe: the launcher writes a copy of itself with that uninstaller inside (run under Wine, as the
#      launcher is a Windows program), which is then signed;
#   3. the setup, which installs that Uninstall.exe; signed last.
#   cmake -DMAKENSIS=<makensis> -DWINE=<wine> -DSOURCE=<tools/installer> -DGENERATED=<Generated.nsh>
#         -DLAUNCHER=<Uninstall.exe without an uninstaller> -DWORK=<folder for the steps> -DOUTFILE=<setup>
#         -P MakeSetup.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Sign.cmake)

# The Windows form of a path on the build machine, through Wine's Z: drive.
function(wine_path path out)
    string(REPLACE "/" "\\" windows "${path}")
    set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()

function(run_makensis)
    execute_process(COMMAND ${MAKENSIS} -V2 -WX -DGENERATED=${GENERATED} ${ARGN} ${SOURCE}/Vestrel.nsi
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "makensis failed")
    endif()
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(remover ${WORK}/Remove.exe)
set(uninstall ${WORK}/Uninstall.exe)
file(REMOVE ${remover} ${uninstall} ${OUTFILE})

set(finalize ${WORK}/Finalize.nsh)
file(WRITE ${finalize} "; Written by MakeSetup.cmake: the uninstaller, once made, is signed and kept.\n"
     "!uninstfinalize '\"${CMAKE_COMMAND}\" \"-DSIGN_IN=%1\" \"-DSIGN_COPY_TO=${remover}\" -P \"${SOURCE}/Sign.cmake\"' = 0\n")
run_makensis(-DUNINSTALLER_PASS=${finalize} -DOUTFILE=${WORK}/UninstallerCarrier.exe)
file(REMOVE ${WORK}/UninstallerCarrier.exe)
if(NOT EXISTS ${remover})
    message(FATAL_ERROR "makensis made no uninstaller")
endif()

# The project's own prefix unless the caller runs in another one, as scripts/env.sh has it.
if("$ENV{WINEPREFIX}" STREQUAL "")
    get_filename_component(root ${SOURCE}/../.. ABSOLUTE)
    set(ENV{WINEPREFIX} ${root}/.wine)
    set(ENV{WINEARCH} win32)
endif()
wine_path(${LAUNCHER} launcher)
wine_path(${remover} remover_windows)
wine_path(${uninstall} uninstall_windows)
set(ENV{WINEDEBUG} -all)
execute_process(COMMAND ${WINE} ${launcher} --embed ${remover_windows} ${uninstall_windows}
                RESULT_VARIABLE failed INPUT_FILE /dev/null)
if(failed OR NOT EXISTS ${uninstall})
    message(FATAL_ERROR "Uninstall.exe could not take the uninstaller in (${failed})")
endif()
sign_binary(${uninstall})

run_makensis(-DLAUNCHER=${uninstall} -DOUTFILE=${OUTFILE})
sign_binary(${OUTFILE})
