; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CMyDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "MyApp.h"

ClassCount=3
Class1=CMyApp
Class2=CMyDlg
Class3=CAboutDlg

ResourceCount=2
Resource1=IDD_ABOUTBOX
Resource2=IDD_MY_DIALOG

[CLS:CMyApp]
Type=0
HeaderFile=MyApp.h
ImplementationFile=MyApp.cpp
Filter=N
BaseClass=CWinApp
VirtualFilter=AC

[CLS:CMyDlg]
Type=0
HeaderFile=MyDlg.h
ImplementationFile=MyDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_BUTTON1

[CLS:CAboutDlg]
Type=0
HeaderFile=MyDlg.cpp
ImplementationFile=MyDlg.cpp
BaseClass=CDialog
Filter=D

[DLG:IDD_ABOUTBOX]
Type=1
Class=CAboutDlg
ControlCount=2
Control1=IDC_STATIC,static,1342308480
Control2=IDOK,button,1342373889

[DLG:IDD_MY_DIALOG]
Type=1
Class=CMyDlg
ControlCount=5
Control1=IDOK,button,1342242817
Control2=IDCANCEL,button,1342242816
Control3=IDC_BUTTON1,button,1342242816
Control4=IDC_LIST1,SysListView32,1350631425
Control5=IDC_EDIT_NAME,edit,1350631552
