#pragma once

// The bottom bar's part for the local configuration list: the name of the
// current configuration (cut to 20 GBK bytes) and the toggle that opens and
// closes the list. Main thread only.

#include <QWidget>

class QLabel;
class QPushButton;

class GSMBottomWidget2 : public QWidget
{
    Q_OBJECT

public:
    // Bytes of a configuration name the bar shows before it cuts.
    static constexpr int kNameBytes = 20;

    explicit GSMBottomWidget2(QWidget *parent = nullptr);

    // Opens (true) or closes the toggle and reports it.
    void setButtonState(bool open);
    void setConfigName(const QString &name);

    bool isOpen() const { return mIsOpen; }
    QLabel *configNameLabel() const { return mConfigName; }
    QPushButton *toggleButton() const { return mBtn; }

signals:
    void sig_shareWidgetStatusChange(bool open);

private slots:
    void on_mBtn_clicked();

private:
    void buildForm();

    QLabel *mConfigName = nullptr;
    QPushButton *mBtn = nullptr;
    bool mIsOpen = false;
};
