#pragma once

// The canvas of the screen picture editor. It holds the background, a
// loaded picture, free-hand strokes and one line of text, and shows the
// picture they make (canvaspicture.h) enlarged by its zoom. In brush mode
// the left button draws strokes; while text editing, "lineEdit" lies over
// the canvas for typing; otherwise a drag moves the text. The text's place
// and size are carried by "lineEditSaveFont", an empty line edit that
// covers the canvas. Both line edits are transparent and borderless. Main
// thread only.

#include "pages/canvaspicture.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLineEdit;

class DrawBorderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrawBorderWidget(QWidget *parent = nullptr);

    void setCanvasSize(int width, int height);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void setBrushMode(bool on);
    void setTextEditing(bool on);
    bool isBrushMode() const { return m_brushMode; }
    bool isTextEditing() const { return m_textEditing; }
    bool isBlackBackground() const { return m_blackBackground; }
    // Whether a picture is loaded, a stroke drawn or text typed.
    bool hasContent() const;
    // Drops the picture, the strokes and the text; the background stays.
    void clearCanvas();
    // Removes the newest stroke.
    void undoStroke();
    void toggleBackground();
    void setTextColour(bool white);
    // The text size chosen in the size box, and the pixel size the text
    // takes on this canvas (widget pixels).
    void setFontSize(int size);
    int fontSize() const { return m_fontSize; }
    int shownTextSize() const;
    // The picture drawn under the strokes (read once, here); empty: none.
    void setImagePath(const QString &path);
    QString imagePath() const { return m_imagePath; }
    // Shows the configuration's saved picture, or a cleared black canvas.
    void loadPicture(int mouseType, const QString &configNumber);
    // Leaves text editing and writes the picture as a BMP file of the
    // screen's size; false without content (nothing written) or when the
    // file could not be written (an old file stays).
    bool saveDrawImage(const QString &filePathName);

    // The picture at the screen's size, as it would be saved.
    QImage picture() const;
    QSize pictureSize() const;
    int strokeCount() const { return m_strokes.size(); }
    QLineEdit *textEdit() const { return m_lineEdit; }
    QLineEdit *textBox() const { return m_lineEditSaveFont; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyTextStyle();

    bool m_brushMode = false;
    bool m_textEditing = false;
    bool m_blackBackground = true;
    bool m_strokeStarted = false;
    QList<QList<QPoint>> m_strokes;
    QString m_imagePath;
    QImage m_image;
    int m_width = 192;
    int m_height = 144;
    double m_zoom = 6.0;
    int m_fontSize = 150;
    QString m_sizePart;
    QString m_colourPart;
    QLineEdit *m_lineEdit = nullptr;
    QLineEdit *m_lineEditSaveFont = nullptr;
};
