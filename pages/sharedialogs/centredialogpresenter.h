#pragma once

// The user interface's side of the controllers' dialog hook: makes the
// centre dialog a controller asks for (ShareDialogsCtl::openDialog) with
// new, parented to the main window, and shows it application-modal without
// waiting; the dialog deletes itself when it closes. Registered at start
// (registerCentreDialogPresenter), it lives as long as its parent. Main
// thread only.

#include "common/sharedialogsctl.h"

#include <QObject>

class GSMDialogBase;
class QWidget;

class CentreDialogPresenter : public QObject, public ShareDialogPresenter
{
    Q_OBJECT
    Q_INTERFACES(ShareDialogPresenter)

public:
    explicit CentreDialogPresenter(QObject *parent = nullptr);

    void openShareDialog(ShareDialogKind kind, const TransferModel &item) override;

    // The dialog of that kind, made with new for the item and the parent;
    // nullptr for a kind without a dialog.
    static GSMDialogBase *makeDialog(ShareDialogKind kind, const TransferModel &item, QWidget *parent);
};

// Makes the presenter as a child of owner and registers it with the hook.
// False when the hook refused it.
bool registerCentreDialogPresenter(QObject *owner);
