#pragma once

// Key records of the extra button functions in the SET group of
// "system.ini" (middle button, wheel, side buttons). A record is stored as
// three fields joined by "-" (name, index, tag) and read as the JSON text
// {"index":..,"name":"..","tag":".."}.

#include "config/systemini.h"

class OpFunConfFile : public SystemIniObject
{
    Q_OBJECT
    Q_PROPERTY(QString GetMidKeyVal READ GetMidKeyVal)
    Q_PROPERTY(QString GetMidWheelVal READ GetMidWheelVal)
    Q_PROPERTY(QString GetSideDownkeyVal READ GetSideDownkeyVal)
    Q_PROPERTY(QString GetSideUpkeyVal READ GetSideUpkeyVal)
    Q_PROPERTY(QString GetSideWheel READ GetSideWheel)

public:
    explicit OpFunConfFile(QObject *parent = nullptr);

    // Each stores one value and writes the file; false when it could not be
    // written.
    Q_INVOKABLE bool SetMidKeyVal(const QString &val);
    Q_INVOKABLE bool SetMidWheelVal(const QString &val);
    Q_INVOKABLE bool SetSideDownkeyVal(const QString &val);
    Q_INVOKABLE bool SetSideUpkeyVal(const QString &val);
    Q_INVOKABLE bool SetSideWheel(const QString &val);
    // Writes the empty text to the five keys (one write of the file).
    Q_INVOKABLE bool SetDefault();

    // The stored records as JSON texts (empty when absent or malformed).
    QString GetMidKeyVal() const;
    QString GetMidWheelVal() const;
    QString GetSideDownkeyVal() const;
    QString GetSideUpkeyVal() const;
    QString GetSideWheel() const;

    // The JSON text of a stored record: exactly three "-"-separated fields
    // give {"index":<field 2>,"name":"<field 1>","tag":"<field 3>"} in compact
    // form, the index a number when field 2 is an integer and null otherwise;
    // any other value gives the empty text.
    static QString toKeyRecordText(const QString &stored);

    // The five keys ("/SET/Mid_key" ...).
    static QStringList keys();

private:
    QString recordText(const QString &key) const;
};
