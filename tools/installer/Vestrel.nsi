; The setup program of Vestrel: installs for the current user, without administrator rights.
;
; Built by the build's setup_package target (tools/installer/CMakeLists.txt), which passes:
;   GENERATED  the definitions Package.cmake writes: VERSION, COMPANY, COPYRIGHT, ICON, the class, interface and
;              type-library identifiers, the file names of the uninstaller and Uninstall.exe's switches,
;              LONGEST_FILE, and the macros InstallFiles / DeleteFiles / RemoveFolders that list every file of
;              the product once
;   OUTFILE    the setup program to write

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
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

; The wizard: welcome, components, folder, install, finish; the uninstaller: confirm, remove, finish. A Cancel
; in either asks first.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION} for you alone: it needs no administrator \
rights.$\r$\n$\r$\nVestrel composes a decorated display name for the messaging client and types it into the open \
conversation window.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
; The description goes below the list, which then takes the page's width: the components' names show whole, at
; every DPI, without a horizontal scroll bar.
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
; The details stay in view until the user goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vestrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Run Vestrel"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES
; The last page speaks of the uninstaller, which the user has been running, not of a setup.
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} has been uninstalled from your computer.$\r$\n$\r$\nClick \
Finish to close the uninstaller."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; What this run has done, for undoing it when a file cannot be written: "yes" once it has begun writing into
; the folder, and "yes" when it made the folder itself.
Var Writing
Var MadeFolder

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
!insertmacro WAIT_UNTIL_NOT_RUNNING ""
!insertmacro WAIT_UNTIL_NOT_RUNNING "un."

; Removes the per-user registration of the sender in the folder $0, if the registration is that copy's: a
; registration of another copy is someone else's. The sender removes its own keys; when it cannot (the user
; deleted it), the keys it wrote go here.
Function un.RemoveRegistration
    ReadRegStr $1 HKCU "${USER_CLASSES}\CLSID\${CLSID}\InprocServer32" ""
    ${If} $1 != "$0\Kestrow.dll"
        Return
    ${EndIf}
    ${If} ${FileExists} "$0\Kestrow.dll"
        SetDetailsPrint none
        ExecWait '"$SYSDIR\regsvr32.exe" /s /u /n /i:user "$0\Kestrow.dll"' $2
        SetDetailsPrint both
    ${EndIf}
    ReadRegStr $1 HKCU "${USER_CLASSES}\CLSID\${CLSID}\InprocServer32" ""
    ${If} $1 == "$0\Kestrow.dll"
        DeleteRegKey HKCU "${USER_CLASSES}\CLSID\${CLSID}"
        DeleteRegKey HKCU "${USER_CLASSES}\Talbrook.Class1"
        DeleteRegKey HKCU "${USER_CLASSES}\TypeLib\${LIBID}\${LIBRARY_VERSION}"
        DeleteRegKey /ifempty HKCU "${USER_CLASSES}\TypeLib\${LIBID}"
        DeleteRegKey HKCU "${USER_CLASSES}\Interface\${IID}"
        ; The containers the registration made, when nothing else is left in them.
        DeleteRegKey /ifempty HKCU "${USER_CLASSES}\CLSID"
        DeleteRegKey /ifempty HKCU "${USER_CLASSES}\TypeLib"
        DeleteRegKey /ifempty HKCU "${USER_CLASSES}\Interface"
        DeleteRegKey /ifempty HKCU "${USER_CLASSES}"
    ${EndIf}
    DetailPrint "Removed the registration of the sender for scripts."
FunctionEnd

; The remembered folder comes back with a trailing backslash; the folder is shown and kept without one (a
; drive's root keeps its own).
Function TrimFolder
    ${Do}
        StrLen $1 "$INSTDIR"
        StrCpy $0 "$INSTDIR" 1 -1
        ${If} $0 != "\"
        ${OrIf} $1 <= 3
            ${Break}
        ${EndIf}
        IntOp $1 $1 - 1
        StrCpy $INSTDIR "$INSTDIR" $1
    ${Loop}
FunctionEnd

; Sets $0 to "long" when the longest path of the install in $INSTDIR would pass the system's limit, with $1 the
; folder's length.
Function CheckFolderLength
    StrLen $1 "$INSTDIR"
    StrCpy $0 ""
    ${If} $1 > ${LONGEST_FOLDER}
        StrCpy $0 "long"
    ${EndIf}
FunctionEnd
!define FOLDER_TOO_LONG "The folder's path is too long: it has $1 characters, and Windows could not load \
Vestrel's files from there.$\r$\n$\r$\nChoose a folder whose path has at most ${LONGEST_FOLDER} characters."

Function .onInit
    Call TrimFolder
    ; Interactively the folder page refuses a folder too long; a silent setup ends here.
    ${If} ${Silent}
        Call CheckFolderLength
        ${If} $0 == "long"
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
    ; A Vestrel already installed where this setup goes must not be running.
    StrCpy $0 "$INSTDIR"
    Call WaitUntilNotRunning
    ${If} $0 == "cancel"
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

; The page puts the remembered folder in its field as the system gave it, with a trailing backslash.
Function DirectoryShow
    Call TrimFolder
    FindWindow $0 "#32770" "" $HWNDPARENT
    GetDlgItem $0 $0 1019
    SendMessage $0 ${WM_SETTEXT} 0 "STR:$INSTDIR"
FunctionEnd

Function DirectoryLeave
    Call CheckFolderLength
    ${If} $0 == "long"
        MessageBox MB_OK|MB_ICONEXCLAMATION "${FOLDER_TOO_LONG}"
        Abort
    ${EndIf}
FunctionEnd

; Sets $0 to "yes" when the folder $INSTDIR takes a file (making the folder when it is missing), else "no".
; The check and its file stay out of the details.
Function CanWrite
    StrCpy $0 "no"
    SetDetailsPrint none
    ClearErrors
    CreateDirectory "$INSTDIR"
    ${IfNot} ${Errors}
        FileOpen $1 "$INSTDIR\${WRITE_PROBE}" w
        ${IfNot} ${Errors}
            FileClose $1
            Delete "$INSTDIR\${WRITE_PROBE}"
            StrCpy $0 "yes"
        ${EndIf}
    ${EndIf}
    SetDetailsPrint both
FunctionEnd

; A file could not be written: what this setup wrote goes again. The Uninstall entry and the shortcut, written
; last, were never made.
Function .onInstFailed
    SetDetailsPrint textonly
    ${If} $Writing == "yes"
        !insertmacro DeleteFiles
        Delete "$INSTDIR\${UNINSTALLER}"
        Delete "$INSTDIR\${REMOVER}"
        !insertmacro RemoveFolders
    ${EndIf}
    ${If} $Writing == "yes"
    ${OrIf} $MadeFolder == "yes"
        RMDir "$INSTDIR"
    ${EndIf}
    SetDetailsPrint both
    DetailPrint "Nothing of Vestrel was left installed."
FunctionEnd

Section "Vestrel" SecProgram
    SectionIn RO
    ; The earlier install: the folder it is in (the user may have chosen another one this time).
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} $R0 != "$INSTDIR"
        StrCpy $0 "$R0"
        Call WaitUntilNotRunning
        ${If} $0 == "cancel"
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
    StrCpy $0 "$INSTDIR"
    Call WaitUntilNotRunning
    ${If} $0 == "cancel"
        SetErrorLevel 2
        Quit
    ${EndIf}

    ; Before anything changes: the folder must take files. One message, one retry, then the setup ends.
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        StrCpy $MadeFolder "yes"
    ${EndIf}
    Call CanWrite
    ${If} $0 != "yes"
        MessageBox MB_RETRYCANCEL|MB_ICONSTOP \
            "Setup cannot write into the folder $INSTDIR.$\r$\n$\r$\nMake the folder writable and choose Retry, or choose Cancel and run Setup again with another folder." \
            /SD IDCANCEL IDRETRY retryWrite
        Goto cannotWrite
        retryWrite:
        Call CanWrite
        ${If} $0 == "yes"
            Goto canWrite
        ${EndIf}
        cannotWrite:
        DetailPrint "Setup cannot write into the folder $INSTDIR."
        Abort
    ${EndIf}
    canWrite:
    StrCpy $Writing "yes"

    ; Upgrade in place: the earlier version's own uninstaller takes away what it installed (its file list may
    ; differ from this one), leaving the user's own files; then this version is installed. Its Uninstall.exe
    ; leaves its own file, the folder and the entry to this setup; an install of an earlier layout has the
    ; uninstaller itself beside it, run in place.
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        DetailPrint "Removing the installed version from $R0"
        SetDetailsPrint none
        ${If} ${FileExists} "$R0\${REMOVER}"
            ExecWait '"$R0\${REMOVER}" /S _?=$R0' $2
        ${Else}
            ExecWait '"$R0\${UNINSTALLER}" /S ${KEEP_SELF_SWITCH}' $2
        ${EndIf}
        Delete "$R0\${REMOVER}"
        Delete "$R0\${UNINSTALLER}"
        RMDir "$R0"
        SetDetailsPrint both
    ${EndIf}

    DetailPrint "Installing Vestrel's files into $INSTDIR"
    SetDetailsPrint textonly
    !insertmacro InstallFiles
    ; One uninstaller in the folder: Uninstall.exe, which users and scripts run, with the uninstaller proper
    ; inside it.
    InitPluginsDir
    WriteUninstaller "$PLUGINSDIR\${REMOVER}"
    File "/oname=$PLUGINSDIR\${UNINSTALLER}" "${LAUNCHER}"
    SetDetailsPrint none
    ExecWait '"$PLUGINSDIR\${UNINSTALLER}" ${EMBED_SWITCH} "$PLUGINSDIR\${REMOVER}" "$INSTDIR\${UNINSTALLER}"' $0
    SetDetailsPrint both
    ${If} $0 != 0
        DetailPrint "Setup could not write the uninstaller into $INSTDIR."
        Abort
    ${EndIf}
SectionEnd

Section "Register the sender for scripts" SecRegister
    ; Per user: COM clients of this user find the class without administrator rights.
    SetDetailsPrint none
    ExecWait '"$SYSDIR\regsvr32.exe" /s /n /i:user "$INSTDIR\Kestrow.dll"' $0
    SetDetailsPrint both
    ${If} $0 != 0
        DetailPrint "Registering the sender for scripts failed (regsvr32 ended with $0)."
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "Registering the sender for scripts failed (regsvr32 ended with $0). Vestrel itself works without it." \
            /SD IDOK
    ${Else}
        DetailPrint "Registered the sender for scripts."
    ${EndIf}
SectionEnd

; Last, once every file and the uninstaller are in place: the shortcut and the entry in the installed programs.
Section "-Shortcut and entry" SecEntry
    SetShellVarContext current
    SetDetailsPrint none
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Vestrel.exe" "" "$INSTDIR\Vestrel.exe" 0
    SetDetailsPrint both
    DetailPrint "Added Vestrel to the Start menu."

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vestrel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SecProgram} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    DetailPrint "Added Vestrel to your installed programs."
SectionEnd

; What each component is, shown on the components page while the pointer rests on it: two lines at most, which
; is what the description below the list holds.
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} \
        "The program, its sender and the emoticon pictures, with a Start-menu shortcut."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecRegister} \
        "Lets scripts use the sender (Talbrook.Class1). Vestrel itself does not need this."
!insertmacro MUI_FUNCTION_DESCRIPTION_END


Function un.onInit
    StrCpy $0 "$INSTDIR"
    Call un.WaitUntilNotRunning
    ${If} $0 == "cancel"
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

; Names, in the log, what is left in the folder $0 that the setup did not put there; descends into folders.
Function un.ReportLeftovers
    Push $R1
    Push $R2
    FindFirst $R1 $R2 "$0\*"
    ${DoWhile} $R2 != ""
        ${If} $R2 != "."
        ${AndIf} $R2 != ".."
            ${If} ${FileExists} "$0\$R2\*"
                Push $0
                StrCpy $0 "$0\$R2"
                Call un.ReportLeftovers
                Pop $0
            ${ElseIf} "$0\$R2" != "$INSTDIR\${UNINSTALLER}"
            ${AndIf} "$0\$R2" != "$INSTDIR\${REMOVER}"
                DetailPrint "Kept $0\$R2: the setup did not install it."
            ${EndIf}
        ${EndIf}
        FindNext $R1 $R2
    ${Loop}
    FindClose $R1
    Pop $R2
    Pop $R1
FunctionEnd

Section "Uninstall"
    StrCpy $0 "$INSTDIR"
    Call un.RemoveRegistration

    SetShellVarContext current
    SetDetailsPrint none
    Delete "${SHORTCUT}"
    SetDetailsPrint both
    DetailPrint "Removed Vestrel from the Start menu."
    ; What the setup installed, by name; files the user deleted already are simply not there.
    SetDetailsPrint textonly
    !insertmacro DeleteFiles
    ; Run by Uninstall.exe, which waits for this one, the two uninstaller files and the folder go after both
    ; have ended, and the entry with them.
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "${LAUNCHED_SWITCH}" $2
    StrCpy $3 "alone"
    ${IfNot} ${Errors}
        StrCpy $3 "launched"
    ${EndIf}
    ${If} $3 == "alone"
        Delete "$INSTDIR\${UNINSTALLER}"
        Delete "$INSTDIR\${REMOVER}"
    ${EndIf}
    SetDetailsPrint both
    DetailPrint "Removed Vestrel's files from $INSTDIR."
    StrCpy $0 "$INSTDIR"
    Call un.ReportLeftovers
    SetDetailsPrint none
    !insertmacro RemoveFolders
    ${If} $3 == "alone"
        RMDir "$INSTDIR"
        ; Last, so that the entry is gone only when everything else is.
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
        DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
    ${EndIf}
    SetDetailsPrint both
    DetailPrint "Removed Vestrel from your installed programs."
SectionEnd
