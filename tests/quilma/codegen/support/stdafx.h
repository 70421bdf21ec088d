// Empty: the generated sources of an MFC project include it first.
#pragma once
