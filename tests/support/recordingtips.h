#pragma once

// A tips presenter for tests: records every tip it is asked to show, with
// the thread it was called on. Registers itself with GSMTipsCtl on
// construction; the holder forgets it when it is destroyed.

#include "common/gsmtipsctl.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

class RecordingTips : public QObject, public TipsPresenter
{
    Q_OBJECT
    Q_INTERFACES(TipsPresenter)

public:
    struct Tip
    {
        QString msg;
        GSMDialogTipsType type;
        int msec;
        QThread *thread;
    };

    explicit RecordingTips(QObject *parent = nullptr);

    void showTips(const QString &msg, GSMDialogTipsType type, int msec) override;

    const QList<Tip> &tips() const { return m_tips; }
    QStringList messages() const;
    void clear() { m_tips.clear(); }

private:
    QList<Tip> m_tips;
};
