; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CEntryDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "Ledger.h"

ClassCount=3
Class1=CLedgerApp
Class2=CLedgerDlg
Class3=CEntryDlg

ResourceCount=2
Resource1=IDD_LEDGER_DIALOG
Resource2=IDD_ENTRY

[CLS:CLedgerApp]
Type=0
HeaderFile=Ledger.h
ImplementationFile=Ledger.cpp
Filter=N
BaseClass=CWinApp
VirtualFilter=AC

[CLS:CLedgerDlg]
Type=0
HeaderFile=LedgerDlg.h
ImplementationFile=LedgerDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_ADD

[CLS:CEntryDlg]
Type=0
HeaderFile=EntryDlg.h
ImplementationFile=EntryDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_CLEARED

[DLG:IDD_LEDGER_DIALOG]
Type=1
Class=CLedgerDlg
ControlCount=4
Control1=IDC_ACCOUNT,combobox,1344339971
Control2=IDC_ENTRIES,listbox,1352728835
Control3=IDC_ADD,button,1342242816
Control4=IDC_STATIC,static,1342308352

[DLG:IDD_ENTRY]
Type=1
Class=CEntryDlg
ControlCount=6
Control1=IDC_AMOUNT,edit,1350631552
Control2=IDC_CLEARED,button,1342242819
Control3=IDC_DEBIT,button,1342308361
Control4=IDC_CREDIT,button,1342177289
Control5=IDOK,button,1342242817
Control6=IDCANCEL,button,1342242816

