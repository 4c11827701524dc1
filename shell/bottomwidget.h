#pragma once

// The bottom bar: the logo, the name of the open mouse's model, and on the
// right the current configuration's name with the toggle of the local
// configuration list. The right part ("mBottomWidget") is a placeholder
// until the local configuration list lands; the bar keeps the name and the
// toggle's state meanwhile. Main thread only.

#include <QString>
#include <QWidget>

class QLabel;

class BottomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BottomWidget(QWidget *parent = nullptr);

    // "MouseTitleLabel" shows the model folder name of the type in upper case.
    void setModelName(int mouseType);
    // Opens (true) or closes the local configuration list through its
    // toggle; the toggle reports the state with sig_shareWidgetStatusChange.
    void setShareListOpen(bool open);
    bool isShareListOpen() const { return m_shareListOpen; }

    QString configName() const { return m_configName; }
    QLabel *modelLabel() const { return m_modelLabel; }
    // The configuration name and list toggle ("mBottomWidget").
    QWidget *configPanel() const { return m_configPanel; }

signals:
    // The list toggle was switched (true: open).
    void sig_shareWidgetStatusChange(bool status);

public slots:
    // The current configuration's name.
    void on_setConfigName(const QString &configName);

private:
    void buildForm();

    QLabel *m_modelLabel = nullptr;
    QWidget *m_configPanel = nullptr;
    QString m_configName;
    bool m_shareListOpen = false;
};
