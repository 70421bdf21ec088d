// The whole foundation in one include.
#pragma once

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/CTime.h"
#include "framework/core/Collections.h"
#include "framework/core/PathUtil.h"
#include "framework/core/StringTable.h"
#include "framework/core/WinTypes.h"
