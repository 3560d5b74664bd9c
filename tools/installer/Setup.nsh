; The setup: its pages, its sections and what they call. Included by Vestrel.nsi in its second run.

VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
!define SETUP_TITLE "${PRODUCT} ${VERSION} Setup"

; Welcome, components, folder, install, finish.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION} for you alone: it needs no administrator \
rights.$\r$\n$\r$\nVestrel composes a decorated display name for the messaging client and types it into the open \
conversation window.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
; The description goes below the list, which then takes the page's width: the components' names show whole, at
; every DPI, without a horizontal scroll bar.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
; The details stay in view until the user goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vestrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Run Vestrel"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; Once the details are complete the title takes the subcaption of that state, " " by MUI: none, through an
; empty variable (an empty text would mean the default).
Var NoSubCaption
SubCaption 4 "$NoSubCaption"

; What this run has done, for undoing it when a file cannot be written: "yes" once it has begun writing into
; the folder, and "yes" when it made the folder itself.
Var Writing
Var MadeFolder

!insertmacro WAIT_UNTIL_NOT_RUNNING ""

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
    StrCpy $NoSubCaption ""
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

Function ShowTitle
    !insertmacro SHOW_TITLE "${SETUP_TITLE}"
FunctionEnd

; The page puts the remembered folder in its field as the system gave it, with a trailing backslash.
Function DirectoryShow
    Call ShowTitle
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
        DetailPrint "Removing the installed version from $R0."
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

    DetailPrint "Installing Vestrel's files into $INSTDIR."
    SetDetailsPrint textonly
    !insertmacro InstallFiles
    ; One uninstaller in the folder: Uninstall.exe, which users and scripts run, with the uninstaller proper
    ; inside it (put in, and signed, when the package was made). It also removes what earlier uninstall runs
    ; left in the temporary folder.
    SetOutPath "$INSTDIR"
    File "/oname=${UNINSTALLER}" "${LAUNCHER}"
    SetDetailsPrint none
    ExecWait '"$INSTDIR\${UNINSTALLER}" ${SWEEP_SWITCH}'
    SetDetailsPrint both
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
