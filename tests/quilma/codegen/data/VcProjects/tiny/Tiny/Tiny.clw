; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CTinyDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "Tiny.h"

ClassCount=2
Class1=CTinyApp
Class2=CTinyDlg

ResourceCount=1
Resource1=IDD_TINY_DIALOG

[CLS:CTinyApp]
Type=0
HeaderFile=Tiny.h
ImplementationFile=Tiny.cpp
Filter=N
BaseClass=CWinApp
VirtualFilter=AC

[CLS:CTinyDlg]
Type=0
HeaderFile=TinyDlg.h
ImplementationFile=TinyDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_BUTTON1

[DLG:IDD_TINY_DIALOG]
Type=1
Class=CTinyDlg
ControlCount=4
Control1=IDOK,button,1342242817
Control2=IDCANCEL,button,1342242816
Control3=IDC_BUTTON1,button,1342242816
Control4=IDC_EDIT1,edit,1350631552
