#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QString>

struct HidDeviceInfo;

// Looks once a second whether a supported mouse, or a boot device used for
// firmware updates, is plugged in, and reports when that changes. It only
// enumerates the HID interfaces and never opens one. Lives on a thread of its
// own; other threads reach it through signals or startLoopTimer and
// stopLoopTimer.
class CheckDevice : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 1000;

    // Vendor id and priority list from the installation settings.
    explicit CheckDevice(QObject *parent = nullptr);
    // Vendor id 0 means "not configured": nothing is ever reported, and the
    // constructor says so in one warning that tells how to set it. The list
    // is taken as given, except that the product ids of models the program
    // does not open are logged once as not supported and left out.
    CheckDevice(quint16 vendorId, const QList<quint16> &priorityList, QObject *parent = nullptr);

    // Callable from any thread: start or stop the poll timer on the poller's.
    void startLoopTimer();
    void stopLoopTimer();

    // One poll tick, as the timer runs it.
    void pollOnce();

    bool isTimerActive() const { return m_timer.isActive(); }
    QList<quint32> priorityList() const { return m_priorityList; }

    // Mouse type named by a boot loader's product string (0 when none) and
    // by the second brand's boot device version number (0 when unknown).
    static int mouseTypeFromProductString(const QString &productString);
    static int mouseTypeFromBootVersion(quint16 versionNumber);

signals:
    void sigFound(bool found, unsigned int productId, unsigned int vendorId);
    void sigBlootDescriptor(int mouseType);
    void sigStartLoopTimer();
    void sigStopLoopTimer();

public slots:
    void startTheTimer();
    void stopTheTimer();
    // Forgets the reported product id so that the device present is reported
    // again.
    void slot_ReloadMouse();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void scan();
    void turnDescriptorToMouseType(const HidDeviceInfo &info);
    quint32 chooseProductId(bool &found) const;
    void rememberReportedPid(quint32 reportedPid);
    // Swaps the id to the position when it stands behind it; an id never
    // moves back.
    void moveForward(quint32 productId, int position);

    quint32 m_vendorId = 0;
    bool m_reportedFound = false;
    bool m_found = false;
    QList<quint32> m_seen;
    QList<quint32> m_priorityList;
    quint32 m_foundPid = 0;
    quint32 m_reportedPid = 0;
    QBasicTimer m_timer;
};
