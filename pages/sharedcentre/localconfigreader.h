#pragma once

// Reads the configurations of a model for the local configuration list on
// a worker of the global thread pool (the names come from the shared
// configuration-name cache, so only new or changed files are parsed) and
// hands the list's records to the UI thread.
//
// A reading asked for while an earlier one runs replaces it: only the
// answer of the last one is delivered. Owned by the list, UI thread only;
// an answer that arrives after the reader went is dropped.

#include "vocabulary/transfermodel.h"

#include <QObject>
#include <QVector>

struct ConfigFileName;

// The rows of the local list in their order: each default configuration
// before the rows so far (so the last one read leads), the others in walk
// order; files without a name are left out.
QVector<TransferModel> localListRecords(const QVector<ConfigFileName> &files);

class LocalConfigReader : public QObject
{
    Q_OBJECT

public:
    explicit LocalConfigReader(QObject *parent = nullptr);

    // Starts reading the configurations of the mouse type.
    void read(int mouseType);
    // Whether a reading is on its way.
    bool isReading() const { return m_answered != m_asked; }

signals:
    void recordsRead(const QVector<TransferModel> &records);

private:
    void deliver(int generation, const QVector<TransferModel> &records);

    int m_asked = 0;
    int m_answered = 0;
};
