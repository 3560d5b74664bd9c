; The setup program of Vestrel and its uninstaller: installs for the current user, without administrator rights.
;
; Made in two runs of makensis by the build's setup_package target (MakeSetup.cmake), which passes:
;   GENERATED         the definitions Package.cmake writes: VERSION, COMPANY, COPYRIGHT, ICON, the class, interface
;                     and type-library identifiers, the file names of the uninstaller and Uninstall.exe's
;                     switches, LONGEST_FILE, and the macros InstallFiles / DeleteFiles / RemoveFolders that list
;                     every file of the product once
;   OUTFILE           the program to write
;   UNINSTALLER_PASS  (the first run) a file that hands the uninstaller, once made, to the package step
;                     (!uninstfinalize): it is signed there and put inside Uninstall.exe; this run's own setup is
;                     thrown away
;   LAUNCHER          (the second run) that Uninstall.exe, which the setup installs

Unicode true
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; A file that cannot be written stops the setup (Retry or Cancel): it is never skipped.
AllowSkipFiles off

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "MUI2.nsh"
!include "${GENERATED}"

!define PRODUCT "Vestrel"
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define SHORTCUT "$SMPROGRAMS\Vestrel.lnk"
!define USER_CLASSES "Software\Classes"
; The longest path the system takes: MAX_PATH less its terminating null. Every installed file's path must fit.
!define LONGEST_PATH 259
!define /math LONGEST_FOLDER ${LONGEST_PATH} - ${LONGEST_FILE}
; What the setup writes to learn whether the folder takes files.
!define WRITE_PROBE "Vestrel-setup-check.tmp"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vestrel"
; Setup over an existing install goes where that one is, unless /D= says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_FIXED_DOTS}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

; A Cancel in the setup or the uninstaller asks first.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

; MUI gives each page the caption " ", which the window's title would end with: each page shows the title
; itself, as it is.
!macro SHOW_TITLE TITLE
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${TITLE}"
!macroend

; Asks until no file of the install in the folder $0 is in use (Vestrel running, or a script holding the sender):
; a running program's files cannot be opened for writing. Sets $0 to "cancel" when the user cancels (and in a
; silent run, which cannot ask).
!macro WAIT_UNTIL_NOT_RUNNING un
Function ${un}WaitUntilNotRunning
    ${Do}
        StrCpy $1 ""
        ${ForEach} $2 1 2 + 1
            ${If} $2 == 1
                StrCpy $3 "$0\Vestrel.exe"
            ${Else}
                StrCpy $3 "$0\Kestrow.dll"
            ${EndIf}
            ${If} ${FileExists} "$3"
                ClearErrors
                FileOpen $4 "$3" a
                ${If} ${Errors}
                    StrCpy $1 "busy"
                ${Else}
                    FileClose $4
                ${EndIf}
            ${EndIf}
        ${Next}
        ${If} $1 == ""
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Vestrel is running.$\r$\n$\r$\nClose Vestrel (and any script that uses its sender), then choose Retry. Cancel leaves Vestrel as it is." \
            /SD IDCANCEL IDRETRY retry
        StrCpy $0 "cancel"
        Return
        retry:
    ${Loop}
FunctionEnd
!macroend

!ifdef UNINSTALLER_PASS
    !include "${UNINSTALLER_PASS}"
    !include "Uninstaller.nsh"
!else
    !include "Setup.nsh"
!endif
