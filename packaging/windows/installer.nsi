; The Windows installer (make windows): the zip's folder installed with a
; Start menu entry and the lesson file type, so that a double click on a
; .affinep file opens it. For every user when it runs as an administrator;
; otherwise for the user alone, as a school PC lets a teacher do without one.
;   makensis -INPUTCHARSET UTF8 -DSOURCEDIR=folder -DOUTFILE=setup.exe
;            -DVERSION=x.y -DFILEVERSION=x.y.0.0 -DICON=affinep.ico installer.nsi
; A 64-bit installer for a 64-bit program (and Wine here runs only 64-bit ones).
Target amd64-unicode
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "AffineP"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_MUI
!include "MultiUser.nsh"
!include "MUI2.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AffineP"
!define TYPE "AffineP.Lesson"

Name "一次変換プラス平行移動"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
VIProductVersion "${FILEVERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "affinep"
VIAddVersionKey /LANG=1041 "FileDescription" "一次変換プラス平行移動 のインストーラー"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "GPL 3"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\affinep.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File /r "${SOURCEDIR}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\一次変換プラス平行移動.lnk" "$INSTDIR\affinep.exe"

    WriteRegStr SHCTX "Software\Classes\.affinep" "" "${TYPE}"
    WriteRegStr SHCTX "Software\Classes\${TYPE}" "" "授業ファイル（一次変換プラス平行移動）"
    WriteRegStr SHCTX "Software\Classes\${TYPE}\DefaultIcon" "" "$INSTDIR\affinep.exe,0"
    WriteRegStr SHCTX "Software\Classes\${TYPE}\shell\open\command" "" '"$INSTDIR\affinep.exe" "%1"'

    WriteRegStr SHCTX "${KEY}" "DisplayName" "一次変換プラス平行移動"
    WriteRegStr SHCTX "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${KEY}" "DisplayIcon" "$INSTDIR\affinep.exe,0"
    WriteRegStr SHCTX "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${KEY}" "NoRepair" 1
    ; Explorer learns of the new file type at once, not at the next logon.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\一次変換プラス平行移動.lnk"
    ; What was installed, by name: the folder may be one the user chose and
    ; holds other things too, so it goes only if it is left empty.
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\fonts"
    RMDir /r "$INSTDIR\licenses"
    Delete "$INSTDIR\affinep.exe"
    Delete "$INSTDIR\Qt6*.dll"
    Delete "$INSTDIR\libgcc_s_seh-1.dll"
    Delete "$INSTDIR\libstdc++-6.dll"
    Delete "$INSTDIR\libwinpthread-1.dll"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\はじめにお読みください.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The extension only if it is still this program's: another may have taken it since.
    ReadRegStr $0 SHCTX "Software\Classes\.affinep" ""
    StrCmp $0 "${TYPE}" 0 +2
        DeleteRegKey SHCTX "Software\Classes\.affinep"
    DeleteRegKey SHCTX "Software\Classes\${TYPE}"
    DeleteRegKey SHCTX "${KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
