#pragma once

// A dialog presenter for tests: records every dialog the controllers ask to
// open (kind, item and the thread it was asked on) instead of opening one.
// Registers itself with ShareDialogsCtl on construction; the holder forgets
// it when it is destroyed.

#include "common/sharedialogsctl.h"

#include <QList>
#include <QObject>
#include <QThread>

class RecordingShareDialogs : public QObject, public ShareDialogPresenter
{
    Q_OBJECT
    Q_INTERFACES(ShareDialogPresenter)

public:
    struct Opened
    {
        ShareDialogKind kind;
        TransferModel item;
        QThread *thread;
    };

    explicit RecordingShareDialogs(QObject *parent = nullptr)
        : QObject(parent)
    {
        ShareDialogsCtl::instance()->setPresenter(this);
    }

    void openShareDialog(ShareDialogKind kind, const TransferModel &item) override
    {
        m_opened.append(Opened{kind, item, QThread::currentThread()});
    }

    const QList<Opened> &opened() const { return m_opened; }
    QList<ShareDialogKind> kinds() const
    {
        QList<ShareDialogKind> result;
        for (const Opened &dialog : m_opened)
            result.append(dialog.kind);
        return result;
    }
    void clear() { m_opened.clear(); }

private:
    QList<Opened> m_opened;
};
