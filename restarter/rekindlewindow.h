#pragma once

// The restarter's window: the main window's frame (background, side bands,
// the main window's own title and bottom bars) under the loading overlay, which turns until the
// process ends. One second after it was built it ends the running main
// program, then starts it again from beside its own executable, once. The
// restarter never ends by itself: the new main program ends it.

#include <QMainWindow>

class LoadMessageDialog;
class QLabel;

namespace Rekindle {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kRestartDelayMsec = 1000;

    explicit MainWindow(QWidget *parent = nullptr);

    LoadMessageDialog *overlay() const { return m_overlay; }
    // The id of the restart timer; 0 once it has fired.
    int restartTimerId() const { return m_timerId; }

public slots:
    // Starts the main program, detached, without arguments.
    void restartAnotherProcess();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void buildForm();

    int m_timerId = 0;
    LoadMessageDialog *m_overlay = nullptr;
};

} // namespace Rekindle
