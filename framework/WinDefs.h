// Window styles, messages and control constants of the platform, with their platform values.
#pragma once

#include "AfxTypes.h"

#ifdef _WIN32
#include <commctrl.h>
#else

#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_TABSTOP 0x00010000L
#define DS_3DLOOK 0x4L
#define DS_SETFONT 0x40L
// The button kinds down to BS_AUTORADIOBUTTON are numbers, not flags: mask a style with
// BS_TYPEMASK and compare for equality. BS_AUTORADIOBUTTON, 9, also has the bit of
// BS_DEFPUSHBUTTON, 1, set.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_TYPEMASK 0x0000000FL

#define WM_USER 0x0400
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1

#define IDOK 1
#define IDCANCEL 2

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002

#define SW_HIDE 0
#define SW_SHOW 5

#define GW_HWNDNEXT 2
#define GW_CHILD 5

#define LANG_RUSSIAN 0x19
#define LANG_ENGLISH 0x09
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
// The sublanguage sits above the low ten bits: LANG_ENGLISH with SUBLANG_ENGLISH_US gives 0x400 |
// 0x09 = 0x0409.
#define MAKELANGID(p, s) ((static_cast<unsigned short>(s) << 10) | static_cast<unsigned short>(p))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_SELECTEDIMAGE 0x0020
// State bits, a set apart from the TVIF_ field mask: TVIS_EXPANDED and TVIF_SELECTEDIMAGE are both
// 0x0020.
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020

// Markers, not items, so they must not be dereferenced; the cast through intptr_t extends the
// negative value to pointer width.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))

// The right and bottom edges lie outside: the width is right - left.
struct RECT
{
    long left;
    long top;
    long right;
    long bottom;
};
typedef RECT* LPRECT;
#endif
