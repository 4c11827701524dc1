#pragma once

// A dark veil over the window a dialog stands on, while the dialog shows:
// the page behind recedes, so no line of its text stands half cut at the
// dialog's edges. The veil is a child of that window laid over the whole
// of it; it goes when the dialog hides or is destroyed. Main thread only.

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

class DialogVeil : public QObject
{
    Q_OBJECT

public:
    // From now on, whenever the dialog shows, veils the window of its
    // parent, or the main window when it has none. Owned by the dialog.
    static void attach(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogVeil(QWidget *dialog);
    ~DialogVeil() override;

    void cover();
    void uncover();

    QWidget *m_dialog;
    QPointer<QWidget> m_veil;
};
