#pragma once

// The transparent area over the top 64 pixels of the frameless main window,
// by which the user drags the window. A press keeps the offset of the mouse
// from the window's corner; a move places the window so that the offset
// stays, unless the new position lies within the application's start-drag
// distance of the screen origin (its Manhattan length). Where the platform
// lets no client place its own window (Wayland), the press hands the drag
// to the window system instead. Main thread only.

#include <QPoint>
#include <QWidget>

class TitleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TitleWidget(QWidget *parent = nullptr);

    bool isDragging() const { return m_dragging; }

    // Whether the window system places windows itself (Wayland).
    static bool windowSystemMovesWindows();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The main window: the title widget's grandparent, or its own window.
    QWidget *draggedWindow() const;

    bool m_dragging = false;
    QPoint m_offset;
};
