; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1
LastClass=CItemDlg
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "Inventory.h"

ClassCount=4
Class1=CInventoryApp
Class2=CInventoryDlg
Class3=CAboutDlg
Class4=CItemDlg

ResourceCount=3
Resource1=IDD_INVENTORY_DIALOG
Resource2=IDD_ABOUTBOX
Resource3=IDD_ITEM

[CLS:CInventoryApp]
Type=0
HeaderFile=Inventory.h
ImplementationFile=Inventory.cpp
Filter=N
BaseClass=CWinApp
VirtualFilter=AC

[CLS:CInventoryDlg]
Type=0
HeaderFile=InventoryDlg.h
ImplementationFile=InventoryDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDC_RADIO_NEW

[CLS:CAboutDlg]
Type=0
HeaderFile=InventoryDlg.h
ImplementationFile=InventoryDlg.cpp
BaseClass=CDialog
Filter=D

[CLS:CItemDlg]
Type=0
HeaderFile=ItemDlg.h
ImplementationFile=ItemDlg.cpp
BaseClass=CDialog
Filter=D
LastObject=IDOK

[DLG:IDD_ABOUTBOX]
Type=1
Class=CAboutDlg
ControlCount=2
Control1=IDC_STATIC,static,1342308480
Control2=IDOK,button,1342373889

[DLG:IDD_INVENTORY_DIALOG]
Type=1
Class=CInventoryDlg
ControlCount=9
Control1=IDC_ITEMS,SysListView32,1350631425
Control2=IDC_NAME,edit,1350631552
Control3=IDC_COUNT,edit,1350631552
Control4=IDC_TAXED,button,1342242819
Control5=IDC_SHELF,combobox,1344339971
Control6=IDC_RADIO_NEW,button,1342308361
Control7=IDC_RADIO_USED,button,1342177289
Control8=IDOK,button,1342242817
Control9=IDCANCEL,button,1342242816

[DLG:IDD_ITEM]
Type=1
Class=CItemDlg
ControlCount=4
Control1=IDC_PRICE,edit,1350631552
Control4=IDC_NOTE,edit,1350631552
Control2=IDOK,button,1342242817
Control3=IDCANCEL,button,1342242816

