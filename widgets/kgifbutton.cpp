/*
 * Plays a GIF as the button's icon. Each frame change repaints the icon, and show and hide events
 * resume or pause the movie.
 */
#include "widgets/kgifbutton.h"

#include <QIcon>
#include <QMovie>
#include <QPainter>
#include <QPixmap>

KGifButton::KGifButton(QWidget *parent)
    : QPushButton(parent)
{
}

KGifButton::~KGifButton()
{
    if (m_movie)
        m_movie->deleteLater();
}

void KGifButton::setGif(const QString &fileName)
{
    m_fileName = fileName;
    loadMovie();
}

void KGifButton::loadMovie()
{
    if (m_movie) {
        // Disconnects the old movie first, so its pending frames no longer reach iconChanged
        // before its deferred delete.
        m_movie->disconnect(this);
        m_movie->deleteLater();
        m_movie = nullptr;
    }
    m_movie = new QMovie(m_fileName, QByteArray(), this);
    connect(m_movie, &QMovie::frameChanged, this, &KGifButton::iconChanged);
    m_movie->start();
    // Starts even when hidden, but pauses at once; showEvent resumes it.
    if (!isVisible())
        m_movie->setPaused(true);
}

void KGifButton::iconChanged(int frame)
{
    Q_UNUSED(frame);
    const QPixmap current = m_movie->currentPixmap();
    QPixmap picture(current.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - current.width()) / 2,
                       (picture.height() - current.height()) / 2, current);
    painter.end();
    setIcon(QIcon(picture));
    setIconSize(picture.size());
}

void KGifButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    // Only a paused movie resumes; one that stopped or never started stays as it is.
    if (m_movie && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
}

void KGifButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    if (m_movie && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}
