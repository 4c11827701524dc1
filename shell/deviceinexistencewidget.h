#pragma once

// The page that covers the main window while no mouse is open: a dark veil
// over the whole window with a small panel that says the program is looking
// for the mouse, and a button that ends the program. With the main window as
// parent it is a child widget over it (the owner moves it to 0, 0). The
// window's frame stays usable through it (keepFrameReachable). Main thread
// only.

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;
class TitleWidget;

class DeviceInexistenceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceInexistenceWidget(QWidget *parent = nullptr);

    // false shows the page, true hides it.
    void setPageHidden(bool hidden);
    // Hides or shows only the message panel; the veil stays as it is.
    void setWarningWidgetHidden(bool hidden);
    // Keeps the window's own frame in reach while the page covers it: a
    // drag inside dragArea moves the window as its title strip does, and a
    // click inside the openings reaches the widget beneath the page (the
    // minimise and close buttons, which show through undarkened). Both in
    // the page's coordinates; the page's parent is the window dragged.
    void keepFrameReachable(const QRect &dragArea, const QRegion &openings);

    QWidget *warningWidget() const { return m_warningWidget; }
    QWidget *veil() const { return m_veil; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *okButton() const { return m_okButton; }
    QTextEdit *messageEdit() const { return m_messageEdit; }

signals:
    // The exit button was pressed.
    void sig_closeWindow();

private slots:
    void on_OkButton_clicked();

private:
    void buildForm();
    void buildPanel();
    void showTexts();

    QWidget *m_veil = nullptr;
    QWidget *m_warningWidget = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QTextEdit *m_messageEdit = nullptr;
    TitleWidget *m_dragStrip = nullptr;
};
