/*
 * Registers itself with the tips controller and records each tip shown, with its message, type,
 * duration and calling thread; messages() lists the texts in order.
 */
#include "recordingtips.h"

RecordingTips::RecordingTips(QObject *parent)
    : QObject(parent)
{
    GSMTipsCtl::instance()->setTipsWidget(this);
}

void RecordingTips::showTips(const QString &msg, GSMDialogTipsType type, int msec)
{
    m_tips.append(Tip{msg, type, msec, QThread::currentThread()});
}

QStringList RecordingTips::messages() const
{
    QStringList result;
    for (const Tip &tip : m_tips)
        result.append(tip.msg);
    return result;
}
