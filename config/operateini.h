#pragma once

// A small wrapper around one INI file read and written with UTF-8 text.
// Keys are addressed as "/GROUP/key". Reading never creates the file; every
// write is synced to disk at once (atomically, by the settings library's
// write-then-rename) under the file's path lock, and its outcome is
// reported.

#include <QObject>
#include <QString>

#include <memory>

class QSettings;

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
    bool isOpen() const { return m_settings != nullptr; }
    // The path of the open file; empty while none is open.
    QString fileName() const;

    // The stored value as text; kAbsentValue when the key is absent,
    // kNotOpenValue when no file is open.
    QString value(const QString &key) const;

    // Stores one value and writes the file. False when no file is open or the
    // file could not be written.
    bool setValue(const QString &key, const QString &text);
    // Stores several values with one write of the file.
    bool setValues(const QList<QPair<QString, QString>> &values);

private:
    std::unique_ptr<QSettings> m_settings;
};
