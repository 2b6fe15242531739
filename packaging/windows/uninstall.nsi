; Uninstall.exe of kr, the program Settings starts to remove kr: while kr runs it refuses,
; silently with status 2; otherwise it starts the uninstaller proper, ${KR_UNINSTALLER} beside
; it, with its own command line, and ends with that one's status. The uninstaller runs on from
; a copy of itself in the temporary folder, so that it can remove this folder, this program
; included; a refusal has to come from here, where the caller waits for it.
; Compiled by the installer's script, which gives the defines file and the output:
;   makensis -DKR_DEFINES=kr_defines.nsh -DKR_OUTFILE=Uninstall.exe uninstall.nsi

Unicode true
; A warning is an error: packaging says nothing but what it made.
!pragma warning error all
Target amd64-unicode
!include "${KR_DEFINES}"
!include LogicLib.nsh
!include FileFunc.nsh
!include "${KR_NSIS_DIR}/kr_running.nsh"

Name "${KR_NAME}"
; Its message box is titled as the uninstaller's windows are.
Caption "${KR_NAME} Uninstall"
OutFile "${KR_OUTFILE}"
; As the uninstaller asks: it then starts without a prompt of its own.
RequestExecutionLevel highest
ManifestDPIAware true
SetCompressor /SOLID lzma
!if "${KR_ICON}" != ""
  Icon "${KR_ICON}"
!endif

VIProductVersion "${KR_FILE_VERSION}"
VIFileVersion "${KR_FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${KR_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${KR_FILE_VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${KR_FILE_VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${KR_VENDOR}"
VIAddVersionKey /LANG=1033 "FileDescription" "${KR_NAME} Uninstaller"
VIAddVersionKey /LANG=1033 "OriginalFilename" "Uninstall.exe"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${KR_COPYRIGHT}"

!finalize '${KR_SIGN_COMMAND}' = 0

!insertmacro KR_RUNNING_FUNCTION ""

; Everything happens before a window would show.
Function .onInit
  Call KrRefuseWhileRunning
  ${GetParameters} $R0
  ClearErrors
  ExecWait '"$EXEDIR\${KR_UNINSTALLER}" $R0' $R1
  ${If} ${Errors}
    SetErrorLevel 2
  ${Else}
    SetErrorLevel $R1
  ${EndIf}
  Quit
FunctionEnd

Section
SectionEnd
