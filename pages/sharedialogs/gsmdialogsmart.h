#pragma once

// The share and detail dialogs of a smart configuration (a configuration
// made for one program): the configuration dialogs with the program's icon,
// fetched through the picture cache from the item's configImgUrl (a picture
// that cannot be fetched leaves the icon empty). Sharing and downloading are
// those of an ordinary configuration. Main thread only.

#include "pages/sharedialogs/gsmdialoginfo.h"
#include "pages/sharedialogs/gsmdialogshare.h"

class GSMDialogSmartShared : public GSMDialogTraditionShare
{
    Q_OBJECT

public:
    explicit GSMDialogSmartShared(TransferModel model, QWidget *parent = nullptr);
};

class GSMDialogSmartInfo : public GSMDialogTraditionInfo
{
    Q_OBJECT

public:
    explicit GSMDialogSmartInfo(TransferModel model, QWidget *parent = nullptr);
};
