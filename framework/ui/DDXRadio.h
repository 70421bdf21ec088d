#pragma once
// Data exchange with a group of radio buttons: the value is the index of the
// checked button in the group that starts at the control (the group runs on
// through the following radio buttons up to the next WS_GROUP), -1 for none.

class CDataExchange;

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
