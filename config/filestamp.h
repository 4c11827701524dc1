#pragma once

// What a file is known by while something read from it is kept: its size,
// modification time and status-change time, straight from stat (a QFileInfo
// time goes through the local time zone, which costs more than the stat
// itself). The status-change time moves with every write and every time
// set, so a rewrite to the same size that puts the old modification time
// back (a copy or unpack that keeps times) still changes the stamp.
//
// File times move in steps (a clock tick, two seconds on some file
// systems): two writes of one size within one step would share a stamp. A
// stamp counts as settled once both its times lie a few seconds in the
// past; any later write gives it a newer status-change time, so what is kept
// only for settled stamps is never stale.
//
// Plain values and functions; any thread.

#include <QString>
#include <QtGlobal>

struct stat;

struct FileStamp
{
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;  // since the epoch
    qint64 size = 0;

    qint64 modifiedMs() const { return modifiedNs / 1000000; }
    // Whether both times are at least kSettleMs before nowMs (ms since
    // the epoch).
    bool isSettled(qint64 nowMs) const;

    bool operator==(const FileStamp &other) const
    {
        return modifiedNs == other.modifiedNs && changedNs == other.changedNs && size == other.size;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }

    // How old a stamp's times must be before it is settled.
    static constexpr qint64 kSettleMs = 3000;
};

// The stamp of a file's status.
FileStamp fileStampOf(const struct stat &status);

// The stamp of the file at path (a link is followed); false when it cannot
// be had (gone meanwhile, no permission on the way).
bool readFileStamp(const QString &path, FileStamp &stamp);
