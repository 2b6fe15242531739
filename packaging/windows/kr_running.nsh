; Whether kr runs, for the installer and both parts of the uninstaller. kr.exe holds the named
; mutex ${KR_MUTEX} while it runs, and its files cannot be replaced or removed then.

!define KR_RUNNING_TEXT "${KR_NAME} is running. Close it, then choose Retry."

; Defines the function ${PREFIX}KrRefuseWhileRunning (PREFIX "" or "un."): while kr runs, it
; asks the user to close kr and retry; when the user cancels, or silently, the program ends
; with status 2, having changed nothing. Uses $0 and $1.
!macro KR_RUNNING_FUNCTION PREFIX
  Function ${PREFIX}KrRefuseWhileRunning
    retry:
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${KR_MUTEX}") p .r0 ?e'
      Pop $1
      ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
      ${ElseIf} $1 <> 5  ; ERROR_ACCESS_DENIED: it exists, held by another user's kr
        Return
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${KR_RUNNING_TEXT}" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
  FunctionEnd
!macroend
