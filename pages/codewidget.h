#pragma once

// The pairing page: two steps of pictures with captions that guide the user
// through binding a wireless mouse to its receiver. Step 1 asks to plug the
// receiver in, switch the mouse off and press "配对" (sig_startCode); step 2
// asks to switch the mouse on and press the three buttons together while the
// device worker listens. The page holds no pairing logic and no timer: the
// main window chooses the step. Main thread only.

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

class CodeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CodeWidget(QWidget *parent = nullptr);

    void showFirstCodePage();
    void showSecondCodePage();

    QStackedWidget *steps() const { return m_steps; }

signals:
    void sig_startCode();
    void sig_stopCode();

public slots:
    void on_pushButton_code_clicked();
    void on_pushButton_stopCode_3_clicked();
    void on_pushButton_stopCode_clicked();

private:
    QLabel *addPicture(QWidget *page, const char *name, const QRect &geometry,
                       const char *picture);
    QLabel *addCaption(QWidget *page, const char *name, const QRect &geometry,
                       const QString &text);
    QPushButton *addButton(QWidget *page, const char *name, const QRect &geometry);
    void sendButtonEvent(const QString &buttonText);

    QStackedWidget *m_steps = nullptr;
};
