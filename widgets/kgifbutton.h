#pragma once

// A push button whose icon plays an animated GIF. The animation pauses
// while the button is hidden. Main thread only.

#include <QPushButton>
#include <QString>

class QMovie;

class KGifButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KGifButton(QWidget *parent = nullptr);
    ~KGifButton() override;

    // Plays the file (format detected from its content); a movie playing
    // before is dropped.
    void setGif(const QString &fileName);
    QString gifFileName() const { return m_fileName; }
    QMovie *movie() const { return m_movie; }

public slots:
    // Shows the movie's current frame as the icon, at the frame's size.
    void iconChanged(int frame);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void loadMovie();

    QMovie *m_movie = nullptr;
    QString m_fileName;
};
