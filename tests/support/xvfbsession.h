#pragma once

// A virtual X display for tests that start the real program's window: an
// Xvfb server on a free display number whose screen is kept in a file, so
// the test can take screenshots of what the program shows without any X
// client of its own. Also the environment a program needs to run on it in a
// private data root.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class XvfbSession
{
public:
    explicit XvfbSession(const QSize &screenSize = QSize(1280, 800));
    ~XvfbSession();

    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;

    // Starts the server and waits until it serves; false with the reason
    // when Xvfb is missing or did not start.
    bool start(QString *error);
    // ":N"; empty before start.
    QString display() const { return m_display; }
    QSize screenSize() const { return m_screenSize; }

    // What the screen shows now; a null image when the screen file cannot
    // be read.
    QImage grabScreen() const;
    // One pixel of the screen, read without the rest of it (cheap enough to
    // poll every millisecond); transparent black when it cannot be read.
    QRgb screenPixel(const QPoint &point) const;

    // An environment for a program on this display: DISPLAY and the xcb
    // platform, and a fresh data root, XDG folders and TMPDIR below root.
    QProcessEnvironment programEnvironment(const QString &root) const;

    // Decodes an X window dump (the format Xvfb keeps its screen in) of 24
    // or 32 bits per pixel; a null image for anything else.
    static QImage decodeWindowDump(const QByteArray &dump);

private:
    QSize m_screenSize;
    QProcess m_server;
    QTemporaryDir m_screenFolder;
    QString m_display;
};
