#pragma once
// Resource ids of the OCL editor control library.

#define IDB_ORICHEDIT 101
#define IDR_ORICHEDIT 102
#define IDB_WEBADDRESS 103
#define IDR_WEBADDRESS 104
#define IDS_PROJNAME 100
// The hand over the web address is the platform's standard hand (IDC_HAND).
#define IDC_HANDCURSOR 202
#define IDB_MARK 204
