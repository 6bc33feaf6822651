// Basic types of the application framework, sized as on the 32-bit platform where it matters.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
// The platform's own types, and its names: the framework is written against them.
#include <windows.h>
#else
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef const char* LPCTSTR;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;

struct HWND__;
typedef HWND__* HWND;
// A loaded module, as the platform's module handle.
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
#endif

// Opaque iteration position of the framework's collections.
struct __POSITION {};
typedef __POSITION* POSITION;

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;
