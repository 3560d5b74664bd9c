; The setup program of Vestrel: installs for the current user, without administrator rights.
;
; Built by the build's setup_package target (tools/installer/CMakeLists.txt), which passes:
;   STAGE    the folder holding the product's files as they are installed
;   OUTFILE  the setup program to write
; and writes Generated.nsh beside OUTFILE: VERSION, the class, interface and type-library identifiers, and
; the macros InstallFiles / DeleteFiles that list every file of STAGE once.

Unicode true
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "${GENERATED}"

!define PRODUCT "Vestrel"
!define PUBLISHER "Vestrel team"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vestrel"
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\Vestrel.lnk"
!define USER_CLASSES "Software\Classes"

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
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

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
        ExecWait '"$SYSDIR\regsvr32.exe" /s /u /n /i:user "$0\Kestrow.dll"' $2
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

Function .onInit
    ; A Vestrel already installed where this setup goes must not be running.
    StrCpy $0 "$INSTDIR"
    Call WaitUntilNotRunning
    ${If} $0 == "cancel"
        SetErrorLevel 2
        Quit
    ${EndIf}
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
    ; Upgrade in place: the earlier version's own uninstaller takes away what it installed (its file list may
    ; differ from this one), leaving the user's own files; then this version is installed.
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        DetailPrint "Removing the installed version from $R0"
        ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0' $1
        ; Run in place, the uninstaller cannot remove its own file and folder.
        Delete "$R0\${UNINSTALLER}"
        RMDir "$R0"
    ${EndIf}

    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    SetShellVarContext current
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Vestrel.exe" "" "$INSTDIR\Vestrel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vestrel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SecProgram} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Register the sender for scripts" SecRegister
    ; Per user: COM clients of this user find the class without administrator rights.
    ExecWait '"$SYSDIR\regsvr32.exe" /s /n /i:user "$INSTDIR\Kestrow.dll"' $0
    ${If} $0 != 0
        DetailPrint "Registering the sender for scripts failed (regsvr32 ended with $0)."
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "Registering the sender for scripts failed (regsvr32 ended with $0). Vestrel itself works without it." \
            /SD IDOK
    ${Else}
        DetailPrint "Registered the sender for scripts."
    ${EndIf}
SectionEnd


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
            ${Else}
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
    Delete "${SHORTCUT}"
    ; What the setup installed, by name; files the user deleted already are simply not there.
    !insertmacro DeleteFiles
    Delete "$INSTDIR\${UNINSTALLER}"
    StrCpy $0 "$INSTDIR"
    Call un.ReportLeftovers
    !insertmacro RemoveFolders
    RMDir "$INSTDIR"

    ; Last, so that the entry is gone only when everything else is.
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
SectionEnd
