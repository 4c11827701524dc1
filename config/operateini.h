#pragma once

// A small wrapper around one INI file read and written with UTF-8 text.
// Keys are addressed as "/GROUP/key". Reading never creates the file and
// always sees the file as it is on disk; every write is one locked,
// atomic and checked save of the whole file (config/inifile.h), and its
// outcome is reported.

#include <QObject>
#include <QPair>
#include <QString>

class OperateIni : public QObject
{
    Q_OBJECT

public:
    // Value of a key that the file does not hold.
    static inline const QString kAbsentValue = QStringLiteral("NULL");
    // Value of any key while no file is open.
    static inline const QString kNotOpenValue = QStringLiteral("key error or unInit obj");

    explicit OperateIni(QObject *parent = nullptr);
    ~OperateIni() override;

    // Opens the INI file at path (it need not exist); a file opened before is
    // let go.
    void open(const QString &path);
    bool isOpen() const { return !m_path.isEmpty(); }
    // The path of the open file; empty while none is open.
    QString fileName() const { return m_path; }

    // The stored value as text; kAbsentValue when the key is absent (or the
    // file cannot be read), kNotOpenValue when no file is open.
    QString value(const QString &key) const;

    // Stores one value and writes the file. False when no file is open or the
    // file could not be written whole; the old file then stays as it was.
    bool setValue(const QString &key, const QString &text);
    // Stores several values with one write of the file.
    bool setValues(const QList<QPair<QString, QString>> &values);

private:
    QString m_path;
};
