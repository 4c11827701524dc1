#pragma once

// The bottom bar: the logo, the name of the open mouse's model, and on the
// right ("mBottomWidget", a GSMBottomWidget2) the current configuration's
// name with the toggle of the local configuration list, whose changes the
// bar relays. Main thread only.

#include <QString>
#include <QWidget>

class GSMBottomWidget2;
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
    bool isShareListOpen() const;

    QString configName() const { return m_configName; }
    QLabel *modelLabel() const { return m_modelLabel; }
    // The configuration name and list toggle ("mBottomWidget").
    GSMBottomWidget2 *configPanel() const { return m_configPanel; }

signals:
    // The list toggle was switched (true: open).
    void sig_shareWidgetStatusChange(bool status);

public slots:
    // The current configuration's name.
    void on_setConfigName(const QString &configName);

private:
    void buildForm();

    QLabel *m_modelLabel = nullptr;
    GSMBottomWidget2 *m_configPanel = nullptr;
    QString m_configName;
};
