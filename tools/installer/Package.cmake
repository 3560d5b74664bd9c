# Build-time step of the setup_package target: lays out the product's files (from dist/, which has them without
# their symbols), signs them when a certificate is given (Sign.cmake), writes the setup program's generated
# definitions, makes the setup (MakeSetup.cmake), and zips the product and the demo messenger.
#   cmake -DSETTINGS=<PackageSettings.cmake, which tools/installer/CMakeLists.txt writes> -DOUT=<package folder>
#         -P Package.cmake
# With VESTREL_SIGN_PFX and VESTREL_SIGN_PASSWORD in the environment, every binary shipped is signed.
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/TalbrookIds.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sign.cmake)
talbrook_ids(${IDL})
if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis is missing: bash scripts/setup installs it (Debian package nsis)")
endif()
set(version ${VESTREL_VERSION_TEXT})
set(stage ${OUT}/stage)
file(REMOVE_RECURSE ${stage})

# Copies the files into a folder of the stage; the list of what went where, relative to it.
function(stage_folder folder)
    set(files ${ARGN})
    file(MAKE_DIRECTORY ${stage}/${folder})
    foreach(file IN LISTS files)
        if(NOT EXISTS ${DIST}/${file})
            message(FATAL_ERROR "${DIST}/${file} is missing: build first (bash scripts/build)")
        endif()
        get_filename_component(subfolder ${file} DIRECTORY)
        file(COPY ${DIST}/${file} DESTINATION ${stage}/${folder}/${subfolder})
    endforeach()
endfunction()

file(GLOB pictures RELATIVE ${DIST} ${DIST}/emoticons/*.gif)
if(NOT pictures)
    message(FATAL_ERROR "${DIST}/emoticons holds no pictures: build first (bash scripts/build)")
endif()
list(SORT pictures COMPARE NATURAL)
stage_folder(Vestrel Vestrel.exe Kestrow.dll ${pictures})
# Puts a read-me into a folder of the stage as ReadMe.txt, with the version and the line ends Windows editors
# expect.
function(stage_read_me source folder)
    file(READ ${source} readme)
    string(CONFIGURE "${readme}" readme @ONLY)
    string(REPLACE "\n" "\r\n" readme "${readme}")
    file(WRITE ${stage}/${folder}/ReadMe.txt "${readme}")
endfunction()

stage_read_me(${SOURCE}/ReadMe.txt Vestrel)
set(product_files Vestrel.exe Kestrow.dll ReadMe.txt ${pictures})
stage_folder(DemoMessenger DemoMessenger.exe ${pictures})
stage_read_me(${MESSENGER_README} DemoMessenger)

# Signed before anything takes them in: the zips and the setup ship these very files.
signing_configured(signing)
if(signing)
    message(STATUS "package: signing with $ENV{VESTREL_SIGN_PFX}")
else()
    message(STATUS "package: no certificate given (VESTREL_SIGN_PFX): nothing is signed")
endif()
foreach(binary Vestrel/Vestrel.exe Vestrel/Kestrow.dll DemoMessenger/DemoMessenger.exe)
    sign_binary(${stage}/${binary})
endforeach()

# The setup's definitions and its file lists: every file installed is named once here, for the install and for
# the uninstall.
set(nsh "; Written by Package.cmake at build time.\n")
string(APPEND nsh "!define VERSION \"${version}\"\n!define VERSION_FIXED_DOTS \"${VESTREL_VERSION_FIXED_DOTS}\"\n")
string(APPEND nsh "!define CLSID \"${TALBROOK_CLSID}\"\n!define IID \"${TALBROOK_IID}\"\n")
string(APPEND nsh "!define LIBID \"${TALBROOK_LIBID}\"\n!define LIBRARY_VERSION \"${TALBROOK_LIBRARY_VERSION}\"\n")
string(APPEND nsh "!define COMPANY \"${VESTREL_COMPANY}\"\n!define COPYRIGHT \"${VESTREL_COPYRIGHT}\"\n")
string(APPEND nsh "!define ICON \"${ICON}\"\n!define SWEEP_SWITCH \"${SWEEP_SWITCH}\"\n")
string(APPEND nsh "!define UNINSTALL_KEY \"${UNINSTALL_KEY}\"\n!define UNINSTALLER \"${UNINSTALLER}\"\n")
string(APPEND nsh "!define REMOVER \"${REMOVER}\"\n!define LAUNCHED_SWITCH \"${LAUNCHED_SWITCH}\"\n")
string(APPEND nsh "!define EMBED_SWITCH \"${EMBED_SWITCH}\"\n!define KEEP_SELF_SWITCH \"${KEEP_SELF_SWITCH}\"\n")
# The most characters an installed file adds to the folder's path ("\emoticons\79.gif"): the setup refuses a
# folder whose files would pass the system's path limit.
set(longest 0)
foreach(file IN LISTS product_files UNINSTALLER)
    string(LENGTH "/${file}" length)
    if(length GREATER longest)
        set(longest ${length})
    endif()
endforeach()
string(APPEND nsh "!define LONGEST_FILE ${longest}\n")
set(install "!macro InstallFiles\n")
set(delete "!macro DeleteFiles\n")
set(folders)
set(current_folder "-")
foreach(file IN LISTS product_files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    if(NOT folder STREQUAL current_folder)
        set(current_folder "${folder}")
        if(folder STREQUAL "")
            string(APPEND install "    SetOutPath \"$INSTDIR\"\n")
        else()
            string(REPLACE "/" "\\" windows_folder "${folder}")
            string(APPEND install "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            list(APPEND folders "${windows_folder}")
        endif()
    endif()
    string(APPEND install "    File \"${stage}/Vestrel/${file}\"\n")
    string(APPEND delete "    Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
string(APPEND install "    SetOutPath \"$INSTDIR\"\n!macroend\n")
string(APPEND delete "!macroend\n")
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
set(remove "!macro RemoveFolders\n")
foreach(folder IN LISTS folders)
    string(APPEND remove "    RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND remove "!macroend\n")
file(WRITE ${OUT}/Generated.nsh "${nsh}${install}${delete}${remove}")

# Uninstall.exe ships without its symbols too; the setup puts the uninstaller inside it.
set(work ${OUT}/work)
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${OBJCOPY} -DSTRIP=${STRIP} -DIN=${LAUNCHER}
                        -DOUT=${work}/UninstallLauncher.exe -DSYMBOLS=${SYMBOLS}
                        -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/StripShipped.cmake
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "stripping Uninstall.exe failed")
endif()
set(setup ${OUT}/Vestrel-${version}-setup.exe)
execute_process(COMMAND ${CMAKE_COMMAND} -DMAKENSIS=${MAKENSIS} -DWINE=${WINE} -DSOURCE=${SOURCE}
                        -DGENERATED=${OUT}/Generated.nsh -DLAUNCHER=${work}/UninstallLauncher.exe -DWORK=${work}
                        -DOUTFILE=${setup} -P ${SOURCE}/MakeSetup.cmake
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "making the setup program failed")
endif()

# The zips hold the files at their top level: unzipped anywhere, Vestrel.exe starts from that folder.
foreach(item "Vestrel;Vestrel-${version}.zip" "DemoMessenger;DemoMessenger-${version}.zip")
    list(GET item 0 folder)
    list(GET item 1 zip)
    file(REMOVE ${OUT}/${zip})
    file(GLOB entries RELATIVE ${stage}/${folder} ${stage}/${folder}/*)
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${zip} --format=zip -- ${entries}
                    WORKING_DIRECTORY ${stage}/${folder} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "zipping ${zip} failed")
    endif()
endforeach()
message(STATUS "package: ${setup}, ${OUT}/Vestrel-${version}.zip, ${OUT}/DemoMessenger-${version}.zip")
