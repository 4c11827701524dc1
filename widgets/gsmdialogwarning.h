#pragma once

// The confirm dialogs of the shared-configuration centre, apart from the
// warning overlay: small frameless modal dialog windows centred over the
// main window, in the centre's look.
//  - GSMDialogWarning asks a yes/no question whose title and text the
//    caller gives and runs one of two callbacks the caller hands in (while
//    the dialog is still open), then clears them; one object may be reused
//    for one question after another.
//  - GSMDialogWarningDriverType asks whether to go on with an item made for
//    another model and hands the item back to the caller's callback; it
//    deletes itself after either answer.
// Main thread only.

#include "widgets/gsmdialogbase.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// A copy of text with a line break after every n characters; the breaks
// count towards the length the walk re-reads, so a text of exactly k x n
// characters ends with a break. An empty text, or n below 1, gives the text
// unchanged.
QString insertLineBreaks(const QString &text, int n);

struct GSMDialogWarningInfo
{
    GSMDialogWarningInfo() = default;
    GSMDialogWarningInfo(const QString &title, const QString &content, std::function<void()> onOk,
                         std::function<void()> onCancel);

    QString title;
    QString content;
    std::function<void()> onOk;
    std::function<void()> onCancel;
};

class GSMDialogWarning : public QDialog
{
    Q_OBJECT

public:
    explicit GSMDialogWarning(QWidget *parent = nullptr);

    // The process-wide question dialog that the local configuration list
    // reuses for every question: made without a parent on first use on the
    // main thread (never on another thread: there it answers nullptr), and
    // destroyed while the application object is still whole, as that object
    // goes.
    static GSMDialogWarning *instance();
    // Destroys it. For tests, between cases.
    static void resetInstance();

    // Asks the question and returns when it has been answered.
    void showWarning(const QString &title, const QString &content, std::function<void()> onOk,
                     std::function<void()> onCancel);
    void runWithInfo(const GSMDialogWarningInfo &info);

    const GSMDialogWarningInfo &info() const { return m_info; }

private slots:
    void on_mCancelBtn_clicked();
    void on_mOkBtn_clicked();

private:
    void buildForm();
    void centre();
    void clearAndClose();

    QLabel *m_title = nullptr;
    QLabel *m_content = nullptr;
    QPointer<QWidget> m_mainWindow;
    GSMDialogWarningInfo m_info;
};

class GSMDialogWarningDriverType : public GSMDialogBase
{
    Q_OBJECT

public:
    GSMDialogWarningDriverType(TransferModel model, std::function<void(TransferModel)> onOk,
                               QWidget *parent = nullptr);

protected:
    // The form shows no field of the item.
    void fillFromModel() override {}

private slots:
    void on_mCancelBtn_clicked();
    void on_mOkBtn_clicked();

private:
    void buildForm();

    std::function<void(TransferModel)> m_onOk;
};
