#pragma once

// The process-wide controller of single macro files between the macro
// folders and the shared-configuration centre. This part holds the local
// half: the change signal that rebuilds every macro tree, the reader of a
// macro's title, and the start of a share, which builds the shared item of
// a local macro file and hands it to showShareMacroDialog.
//
// Threads. One QObject on the main thread: init() makes it at start, before
// any worker thread runs; instance() on the main thread makes it when
// missing and on any other thread never does (it logs and answers nullptr
// before init()). Its functions are for the main thread;
// sig_macroFileChange may be emitted by anyone holding the instance and
// reaches receivers by their connection type.

#include "vocabulary/transfermodel.h"

#include <QObject>
#include <QString>

class MouseMacroControl : public QObject
{
    Q_OBJECT

public:
    // Creates the controller on the main thread (once).
    static MouseMacroControl *init();
    // The controller; see the class comment for the thread rule.
    static MouseMacroControl *instance();
    // Destroys the controller. For tests, between cases.
    static void resetInstance();

    ~MouseMacroControl() override;

    // The "Name" of a macro file; "" when it cannot be read or has none.
    static QString getMacroNameOfFile(const QString &path);

    // The shared item of a local macro file: the current model's folder
    // name, share type macro, the macro's title and the path.
    static TransferModel macroShareItem(const QString &path);

    // Prepares the share of one local macro file and hands it on to
    // showShareMacroDialog.
    void shareMacroFile(const QString &path);
    // The log-in test and the share dialog of the cloud services. Until they
    // are part of the program it only logs the item.
    void showShareMacroDialog(const TransferModel &item);

signals:
    // A macro file was added, restored or removed outside the macro tree:
    // every macro tree rebuilds.
    void sig_macroFileChange();
    // The item showShareMacroDialog was handed (for the cloud dialog's
    // wiring and for tests).
    void sig_shareRequested(const TransferModel &item);

private:
    MouseMacroControl();
};
