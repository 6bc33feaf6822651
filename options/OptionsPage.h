// The options page of the host's configuration window: one check box per option flag.
#pragma once

#include "framework/CDialog.h"
#include "resources/Resource.h"

class COptionsPage : public CDialog
{
public:
    enum { IDD = IDD_OPTIONS };

    COptionsPage() : CDialog(IDD, nullptr) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
