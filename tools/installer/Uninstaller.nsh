; The uninstaller: its pages, its section and what they call. Included by Vestrel.nsi in its first run, whose
; setup only carries it: makensis hands the uninstaller to UNINSTALLER_PASS's !uninstfinalize.

VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} uninstaller"
!define UNINSTALL_TITLE "${PRODUCT} ${VERSION} Uninstall"

; The finish page's last words: why the folder stays, when it does, then how to close.
Var FinishNote

; Confirm, remove, finish.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_INSTFILES
; The last page speaks of the uninstaller, which the user has been running, not of a setup; and says why the
; folder stays, when it does.
!define CLOSE_NOTE "Click Finish to close the uninstaller."
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} has been uninstalled from your computer.$\r$\n$\r$\n$FinishNote"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; Once the details are complete the title takes the subcaption of that state, " " by MUI: none, through an
; empty variable (an empty text would mean the default).
Var NoSubCaption
UninstallSubCaption 2 "$NoSubCaption"

; The setup that carries the uninstaller: never run.
Section
    WriteUninstaller "$PLUGINSDIR\${REMOVER}"
SectionEnd

!insertmacro WAIT_UNTIL_NOT_RUNNING "un."

Function un.ShowTitle
    !insertmacro SHOW_TITLE "${UNINSTALL_TITLE}"
FunctionEnd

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

Function un.onInit
    StrCpy $NoSubCaption ""
    StrCpy $FinishNote "${CLOSE_NOTE}"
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
    Push $R3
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
                ; Named from the install folder, which the confirm page showed: the line stays short enough
                ; to read whole.
                StrLen $R3 "$INSTDIR\"
                StrCpy $R3 "$0\$R2" "" $R3
                DetailPrint "Kept $R3 (not installed by the setup)."
                StrCpy $FinishNote "Your own files in $INSTDIR were kept, so the folder stays.$\r$\n$\r$\n${CLOSE_NOTE}"
            ${EndIf}
        ${EndIf}
        FindNext $R1 $R2
    ${Loop}
    FindClose $R1
    Pop $R3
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
    DetailPrint "Removed Vestrel's files."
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
