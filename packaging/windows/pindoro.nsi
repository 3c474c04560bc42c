; SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
; SPDX-License-Identifier: GPL-3.0-or-later
; Setup program of Pindoro. Built by packaging/windows/CMakeLists.txt:
;   makensis -DVERSION=1.0.0.0 -DFILES=files.nsh -DICON=pindoro.ico -DOUTFILE=<setup.exe>
;            -DLICENCE_EN=<licence-en.txt> -DLICENCE_ZH=<licence-zh-TW.txt> pindoro.nsi
; Installs into Program Files\Pindoro, with the licences in licenses\, adds
; the Start-menu entry "Pindoro" and an uninstaller listed among the
; system's programs. /S installs and uninstalls silently. The speech
; product's folder c:\going32 is left alone.
;
; Neither the setup nor the uninstaller reports success for what it did not
; do. While a board runs (its files cannot be replaced or removed) they ask
; for it to be closed, or with /S end at once with exit code 2 having
; changed nothing; a file that still cannot be written or removed fails
; the run with exit code 2.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
; A file that cannot be written offers Retry and Cancel, never Ignore.
AllowSkipFiles off

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILES}"

!define PRODUCT "Pindoro"
!define PUBLISHER "Tessivar"
!define RECORDER "Pindoro Recorder"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The named event every running board holds in its session
; (platform/one_board_win.cpp: "Local\Pindoro.Front." and Qt's platform name).
!define BOARD_EVENT "Local\Pindoro.Front.windows"
!define SYNCHRONIZE 0x00100000
!define FAILED 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "$(LicenceText)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The board is started by the desktop's shell, as the user: the setup runs
; as administrator, and a board it started itself would too.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartBoard
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages follow the system's language; English where it is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "TradChinese"

LicenseLangString LicenceText ${LANG_ENGLISH} "${LICENCE_EN}"
LicenseLangString LicenceText ${LANG_TRADCHINESE} "${LICENCE_ZH}"
LangString BoardRunning ${LANG_ENGLISH} "Pindoro is running. Close it (Alt+F4 on the board), then click Retry."
LangString BoardRunning ${LANG_TRADCHINESE} "Pindoro 正在執行。請先關閉它（在畫面上按 Alt+F4），再按「重試」。"
LangString NotWritten ${LANG_ENGLISH} "Some files of Pindoro could not be written: it is not installed completely. Close Pindoro and run the setup again."
LangString NotWritten ${LANG_TRADCHINESE} "有些 Pindoro 的檔案無法寫入，安裝並不完整。請關閉 Pindoro，再執行一次安裝程式。"
LangString EarlierNotRemoved ${LANG_ENGLISH} "Pindoro is also installed in $R1, and could not be removed from there. Close Pindoro, uninstall it, and run the setup again."
LangString EarlierNotRemoved ${LANG_TRADCHINESE} "Pindoro 也安裝在 $R1，但無法從那裡移除。請關閉 Pindoro，解除安裝後再執行一次安裝程式。"
LangString NotRemoved ${LANG_ENGLISH} "Some files of Pindoro could not be removed: it is still installed. Close Pindoro and uninstall again."
LangString NotRemoved ${LANG_TRADCHINESE} "有些 Pindoro 的檔案無法移除，程式仍在電腦上。請關閉 Pindoro，再解除安裝一次。"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "LegalTrademarks" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "LegalCopyright" "Copyright © 2026 ${PUBLISHER}。以 GPL-3.0-or-later 授權。"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "FileDescription" "${PRODUCT} 安裝程式"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "ProductVersion" "${VERSION}"

; Waits until no board runs: asks the user to close it, again and again;
; silently, or when the user cancels, the run ends there, having changed
; nothing. For the setup and for the uninstaller (un.).
!macro WaitForBoard un
Function ${un}WaitForBoard
  Push $0
  check:
    System::Call 'kernel32::OpenEventW(i ${SYNCHRONIZE}, i 0, w "${BOARD_EVENT}") p .r0'
    StrCmp $0 0 gone
    System::Call 'kernel32::CloseHandle(p r0)'
    IfSilent 0 ask
      SetErrorLevel ${FAILED}
      Quit
    ask:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(BoardRunning)" IDRETRY check
    SetErrorLevel 1 ; cancelled by the user, as NSIS counts it
    Quit
  gone:
  Pop $0
FunctionEnd
!macroend
!insertmacro WaitForBoard ""
!insertmacro WaitForBoard "un."

Function StartBoard
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\pindoro.exe"'
FunctionEnd

Function .onInit
  Call WaitForBoard
FunctionEnd

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AFTER=" $R1
  ${IfNot} ${Errors}
    ${GetOptions} $R0 "/MADE=" $R9
    Call un.AfterUninstaller
    Quit
  ${EndIf}
  Call un.WaitForBoard
FunctionEnd

; $R9: the outermost folder of $INSTDIR that this setup makes, or "" when
; $INSTDIR is there already; the uninstaller removes no folder beyond it.
Function FoldersToMake
  StrCpy $R9 ""
  StrCpy $R0 "$INSTDIR"
  ${DoUntil} ${FileExists} "$R0\*.*"
    StrCpy $R9 "$R0"
    ${GetParent} "$R0" $R0
    ${IfThen} $R0 == "" ${|} ${ExitDo} ${|}
  ${Loop}
FunctionEnd

; One install at a time: an earlier one in another folder is uninstalled
; first, by its own uninstaller, so that its files, its entry and its
; Start-menu entry never outlive it. The uninstaller runs from a copy in the
; temporary folder, which removes its original and the folders it made
; before it ends (un.RemoveUninstaller), and gives its exit code: nothing
; of the earlier install is still going when the files are written.
Function RemoveEarlierInstall
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == ""
  ${OrIf} $R1 == "$INSTDIR"
  ${OrIfNot} ${FileExists} "$R1\uninstall.exe"
    Return ; none, this one, or gone by hand: its entry is written over
  ${EndIf}
  GetTempFileName $R2
  CopyFiles /SILENT "$R1\uninstall.exe" $R2
  ClearErrors
  ExecWait '"$R2" /S _?=$R1' $R3
  ${If} ${Errors}
    StrCpy $R3 ${FAILED}
  ${EndIf}
  Delete $R2
  ${If} $R3 != 0
    SetErrorLevel ${FAILED}
    MessageBox MB_OK|MB_ICONSTOP "$(EarlierNotRemoved)" /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section
  ; The Start-menu entry is every user's, as the program is.
  SetShellVarContext all
  Call RemoveEarlierInstall
  Call FoldersToMake
  ${If} $R9 == ""
    ; A setup over an earlier one keeps what that one made.
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 == "$INSTDIR"
      ReadRegStr $R9 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    ${EndIf}
  ${EndIf}

  ClearErrors
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\pindoro.exe"
  CreateShortcut "$SMPROGRAMS\${RECORDER}.lnk" "$INSTDIR\pindoro-recorder.exe"
  ${If} ${Errors}
    SetErrorLevel ${FAILED}
    MessageBox MB_OK|MB_ICONSTOP "$(NotWritten)" /SD IDOK
    Abort
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pindoro.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$R9"
  ; Run in place (_?=), so that whoever starts it gets its exit code
  ; (un.RemoveUninstaller).
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The folders the setup made, from $INSTDIR out to $R9 ("" for none), each
; only once it is empty.
Function un.RemoveMadeFolders
  ${If} $R9 != ""
    StrCpy $R0 "$INSTDIR"
    ${Do}
      RMDir "$R0"
      ${IfThen} $R0 == $R9 ${|} ${ExitDo} ${|}
      ${GetParent} "$R0" $R0
    ${LoopUntil} $R0 == ""
  ${EndIf}
FunctionEnd

; The uninstaller, and the folders that hold it. Run in place (_?=), so that
; its caller gets its exit code, it cannot remove its own running file (it
; keeps it open): a copy in the temporary folder waits for it to end and
; removes them then, and goes itself at the next restart, as NSIS's own copy
; does when the uninstaller is started without _?=.
Function un.RemoveUninstaller
  System::Call 'kernel32::GetModuleFileNameW(p 0, w .r0, i ${NSIS_MAX_STRLEN})'
  ${If} $0 != "$INSTDIR\uninstall.exe"
    Delete "$INSTDIR\uninstall.exe"
    Call un.RemoveMadeFolders
    Return
  ${EndIf}
  GetTempFileName $1
  CopyFiles /SILENT "$INSTDIR\uninstall.exe" $1
  System::Call 'kernel32::GetCurrentProcessId() i .r2'
  Exec '"$1" /AFTER=$2 /MADE="$R9" _?=$INSTDIR'
FunctionEnd

; In that copy: waits (a minute at most) for the uninstaller to end, then
; removes it and the folders.
Function un.AfterUninstaller
  System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i $R1) p .r0'
  ${If} $0 <> 0
    System::Call 'kernel32::WaitForSingleObject(p r0, i 60000) i'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  Call un.RemoveMadeFolders
  System::Call 'kernel32::GetModuleFileNameW(p 0, w .r0, i ${NSIS_MAX_STRLEN})'
  Delete /REBOOTOK "$0"
  SetRebootFlag false
FunctionEnd

; Removes what the setup wrote and nothing else: a folder goes only once it
; is empty, and only if the setup made it. The files go first; while any is
; left, the uninstaller, its entry and the Start-menu entry stay, to try again.
Section "Uninstall"
  SetShellVarContext all
  ReadRegStr $R9 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  ClearErrors
  !insertmacro RemoveFiles
  ${If} ${Errors}
    SetErrorLevel ${FAILED}
    MessageBox MB_OK|MB_ICONSTOP "$(NotRemoved)" /SD IDOK
    Abort
  ${EndIf}
  !insertmacro RemoveFolders
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${RECORDER}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Call un.RemoveUninstaller
SectionEnd
