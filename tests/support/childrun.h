#pragma once

// Runs part of a test in a forked child process, for faults that must not
// touch the test process itself: a disk that runs full, a process that
// obeys file permissions although it runs as root, a read that may block.
// The child does its work and reports what it saw as a JSON object; the
// parent compares the report (and whatever the child left on disk) with QTest
// as usual.
//
//     const ChildRun::Result result = ChildRun::run([] {
//         ... set a fault up, call the code under test ...
//         return QJsonObject{{"saved", saved}};
//     });
//     QVERIFY2(result.finished, qPrintable(result.error));
//     QCOMPARE(result.report.value("saved").toBool(), false);
//
// Call run() on the main thread while no other thread of the test runs.

#include <QJsonObject>
#include <QString>

#include <functional>
#include <sys/resource.h>

namespace ChildRun {

struct Result
{
    bool finished = false; // the child ended in time and sent its report
    QJsonObject report;
    QString error; // why not
};

// Runs work in a forked child and waits up to timeoutMs for its report; a
// child that takes longer is killed.
Result run(const std::function<QJsonObject()> &work, int timeoutMs = 20000);

// --- For use inside work ------------------------------------------------

// Gives the folder an empty disk of its own (a tmpfs of sizeBytes, in a
// mount namespace of the child, so nobody else sees it). False when the
// machine allows no mount here (neither root nor user namespaces).
bool mountSmallDisk(const QString &folder, qint64 sizeBytes = 64 * 1024);

// Fills the disk that holds folder to the last byte (a filler file in the
// folder), so that the next write that needs a block fails. True when the
// disk reported itself full.
bool fillDisk(const QString &folder);

// Limits every file the child writes to limitBytes: a write past it fails
// (the signal it would raise is ignored), as on a full disk.
bool limitFileSize(rlim_t limitBytes);

// Makes writes below folder fail as on a full disk: a full tmpfs where a
// mount is allowed, else the file-size limit. prepare runs first, without
// the fault, on the disk the writes will go to (it writes the old files).
// Returns the fault used ("full disk" or "file-size limit"), empty when
// neither could be set up.
QString makeWritesFail(const QString &folder, const std::function<void()> &prepare,
                       rlim_t fallbackLimitBytes);

// Makes the child obey file permissions even when it runs as root (it gives
// up the rights to pass over them). True when it now obeys them.
bool obeyFilePermissions();

} // namespace ChildRun
