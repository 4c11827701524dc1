#pragma once

// Targets of the extra button functions in the PATH group of "system.ini":
// the program, file, folder and web address that the middle button and the
// slider (moved up, moved down) start. Every getter reads the file afresh;
// every setter writes the file and reports whether it could.

#include "config/systemini.h"

class OpConfPath : public SystemIniObject
{
    Q_OBJECT

public:
    explicit OpConfPath(QObject *parent = nullptr);

    Q_INVOKABLE QString GetMidWebUrl();
    Q_INVOKABLE QString GetMidFilePath();
    Q_INVOKABLE QString GetMidFloderPath();
    Q_INVOKABLE QString GetMidAppPath();
    Q_INVOKABLE bool SetMidWebUrl(const QString &url);
    Q_INVOKABLE bool SetMidFilePath(const QString &fPath);
    Q_INVOKABLE bool SetMidFolderPath(const QString &path);
    Q_INVOKABLE bool SetMidAppPath(const QString &app_path);

    Q_INVOKABLE QString GetSliderUpWebUrl();
    Q_INVOKABLE QString GetSliderUpFilePath();
    Q_INVOKABLE QString GetSliderUpFloderPath();
    Q_INVOKABLE QString GetSliderUpAppPath();
    Q_INVOKABLE bool SetSliderUpWebUrl(const QString &url);
    Q_INVOKABLE bool SetSliderUpFilePath(const QString &fPath);
    Q_INVOKABLE bool SetSliderUpFolderPath(const QString &path);
    Q_INVOKABLE bool SetSliderUpAppPath(const QString &app_path);

    Q_INVOKABLE QString GetSliderDownWebUrl();
    Q_INVOKABLE QString GetSliderDownFilePath();
    Q_INVOKABLE QString GetSliderDownFloderPath();
    Q_INVOKABLE QString GetSliderDownAppPath();
    Q_INVOKABLE bool SetSliderDownWebUrl(const QString &url);
    Q_INVOKABLE bool SetSliderDownFilePath(const QString &fPath);
    Q_INVOKABLE bool SetSliderDownFolderPath(const QString &path);
    Q_INVOKABLE bool SetSliderDownAppPath(const QString &app_path);

    // Writes the empty text to all twelve keys (one write of the file).
    Q_INVOKABLE bool SetDefault();

    // The twelve keys ("/PATH/mid_app_path" ...).
    static QStringList keys();

private:
    QString freshValue(const QString &key);
};
