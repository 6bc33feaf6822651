#include "OptionsTemplate.h"

#include "Resource.h"
#include "framework/WinDefs.h"

#include "OptionsDialog.def"

namespace {

#define OPTIONS_ITEM(id, rcText, text, x, y, cx, cy) \
    {id, "Button", text, BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, cx, cy},

const DLGITEMDESC g_optionsItems[] = {OPTIONS_DIALOG_CONTROLS(OPTIONS_ITEM)};

#undef OPTIONS_ITEM

} // namespace

// A child without caption, its font set; not visible until its host shows it.
const DLGTEMPLATEDESC g_optionsTemplate = {
    IDD_OPTIONS,
    MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT),
    WS_CHILD | DS_SETFONT,
    OPTIONS_DIALOG_CX,
    OPTIONS_DIALOG_CY,
    OPTIONS_DIALOG_FONT_NAME,
    OPTIONS_DIALOG_FONT_SIZE,
    g_optionsItems,
    static_cast<int>(sizeof g_optionsItems / sizeof g_optionsItems[0]),
};

namespace {

const CDialogTemplateRegistrar g_optionsRegistrar(g_optionsTemplate);

} // namespace
