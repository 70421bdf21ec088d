; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CBoilerDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "Boiler.h"

ClassCount=4
Class1=CBoilerApp
Class2=CBoilerDlg
Class3=CAboutDlg
Class4=CScheduleDlg

ResourceCount=3
Resource1=IDD_ABOUTBOX
Resource2=IDD_BOILER_DIALOG
Resource3=IDD_SCHEDULE

[CLS:CBoilerApp]
Type=0
HeaderFile=Boiler.h
ImplementationFile=Boiler.cpp
Filter=N
BaseClass=CWinApp
VirtualFilter=AC

[CLS:CBoilerDlg]
Type=0
HeaderFile=BoilerDlg.h
ImplementationFile=BoilerDlg.cpp
Filter=D
BaseClass=CDialog
VirtualFilter=dWC
LastObject=IDC_SPIN_DELAY

[CLS:CAboutDlg]
Type=0
HeaderFile=BoilerDlg.h
ImplementationFile=BoilerDlg.cpp
Filter=D
LastObject=CAboutDlg

[CLS:CScheduleDlg]
Type=0
HeaderFile=ScheduleDlg.h
ImplementationFile=ScheduleDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_PERIODS
VirtualFilter=dWC

[DLG:IDD_ABOUTBOX]
Type=1
Class=CAboutDlg
ControlCount=4
Control1=IDC_STATIC,static,1342177283
Control2=IDC_STATIC,static,1342308480
Control3=IDC_STATIC,static,1342308352
Control4=IDOK,button,1342373889

[DLG:IDD_BOILER_DIALOG]
Type=1
Class=CBoilerDlg
ControlCount=17
Control1=IDC_STATIC,button,1342177287
Control2=IDC_MODE_OFF,button,1342308361
Control3=IDC_MODE_HEAT,button,1342177289
Control4=IDC_MODE_ECO,button,1342177289
Control5=IDC_STATIC,button,1342177287
Control6=IDC_FAN_AUTO,button,1342308361
Control7=IDC_FAN_ON,button,1342177289
Control8=IDC_AWAY,button,1342373891
Control9=IDC_STATIC,static,1342308352
Control10=IDC_TEMPERATURE,msctls_trackbar32,1342242817
Control11=IDC_STATIC,static,1342308352
Control12=IDC_DELAY,edit,1350639744
Control13=IDC_SPIN_DELAY,msctls_updown32,1342177334
Control14=IDC_HEATING,msctls_progress32,1350565888
Control15=IDOK,button,1342242817
Control16=IDCANCEL,button,1342242816
Control17=IDC_SCHEDULE,button,1342242816

[DLG:IDD_SCHEDULE]
Type=1
Class=CScheduleDlg
ControlCount=4
Control1=IDC_STATIC,static,1342308352
Control2=IDC_START,SysDateTimePick32,1342242857
Control3=IDC_PERIODS,SysListView32,1350631425
Control4=IDOK,button,1342242817

