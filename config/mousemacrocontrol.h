#pragma once

// The process-wide controller of single macro files between the macro
// folders and the shared-configuration centre: the change signal that
// rebuilds every macro tree, the reader of a macro's title, the share of a
// local macro file (login test, share dialog, upload and share request) and
// the download of a shared macro into the default macro folder. Sharing
// follows the procedure of config/sharedtransfer.h; dialogs open through
// ShareDialogsCtl.
//
// Threads. One QObject on the main thread: init() makes it at start, before
// any worker thread runs; instance() on the main thread makes it when
// missing and on any other thread never does (it logs and answers nullptr
// before init()). Its functions are for the main thread;
// sig_macroFileChange may be emitted by anyone holding the instance and
// reaches receivers by their connection type.

#include "vocabulary/transfermodel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class SharedTransfer;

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
    // Without a login only MouseConfigControl::sig_jumpToLogin is emitted;
    // otherwise the macro share dialog opens with the item.
    void showShareMacroDialog(const TransferModel &item);
    // The share dialog's confirmation: checks localFileUrl and uploads it;
    // the share request follows the upload's answer.
    void uploadMacroFile(const TransferModel &item);
    // Downloads a shared macro into the default macro folder. The body must
    // be one JSON object; the file is named from the decoded last segment of
    // fileUrl made safe with ".json" (the item's name when nothing usable
    // remains), numbered before the suffix on a clash (m.json, m2.json ...
    // m98.json); nothing is replaced. Then sig_macroFileChange and the
    // download count.
    void downloadSharedMacro(const TransferModel &item);
    // The details of a shared macro, through the dialog hook.
    void showMacroInfoDialog(const TransferModel &item);

    // Highest number a downloaded macro's name is given on a clash.
    static constexpr int kMaxNumberedName = 98;
    // The file name a downloaded macro starts from.
    static QString downloadFileName(const TransferModel &item);

signals:
    // A macro file was added, restored or removed outside the macro tree:
    // every macro tree rebuilds.
    void sig_macroFileChange();

private:
    MouseMacroControl();
    SharedTransfer &transfer();
    void onDownloadMacroFinished(bool ok, const QString &message, const TransferModel &item,
                                 const QByteArray &data);
    // Writes the bytes under the first free numbered name of the default
    // folder; the path, or empty when none is free or the write failed.
    static QString storeDownloadedMacro(const QString &name, const QByteArray &data);

    std::unique_ptr<SharedTransfer> m_transfer;
};
