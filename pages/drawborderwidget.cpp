/*
 * A canvas that composes a background, an optional picture, free-hand strokes and one text line
 * into picture(), and paints it scaled by m_zoom. In brush mode the mouse handlers grow m_strokes;
 * otherwise a drag moves the text box m_lineEditSaveFont. The typing line m_lineEdit is shown over
 * the canvas only while text editing. Text style sheets are built from a base, a size part taken
 * from m_fontSize scaled to the canvas height, and a colour part. setFontSize and setCanvasSize
 * keep the size part current. saveDrawImage writes picture() through QSaveFile.
 */
#include "pages/drawborderwidget.h"

#include "common/appfonts.h"
#include "config/paths.h"
#include "vocabulary/logging.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>

namespace {

// Joined with a size part and a colour part; kTextStyleEnd closes the brace opened here.
const QString kTextStyleBase =
    QStringLiteral("QLineEdit{border:none;background:transparent;font-weight:99;");
const QString kTextStyleEnd = QStringLiteral("}");
const QString kWhiteText = QStringLiteral("color:white;");
const QString kBlackText = QStringLiteral("color:black;");
// The text sizes of the size box are meant for the tallest canvas; a lower
// canvas scales them with its height, so that a size takes the same share
// of every screen and the smallest one fits the wide, low screen whole.
constexpr int kSizedCanvasHeight = 288;

// sizePart(150) gives "font-size:150px;".
QString sizePart(int size)
{
    return QStringLiteral("font-size:") + QString::number(size) + QStringLiteral("px;");
}

QLineEdit *makeTextLine(QWidget *parent, const char *name)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrame(false);
    line->setAlignment(Qt::AlignCenter);
    line->setFont(getBoldFont());
    // Starts disabled; setTextEditing enables both line edits.
    line->setEnabled(false);
    line->setContextMenuPolicy(Qt::NoContextMenu);
    return line;
}

} // namespace

DrawBorderWidget::DrawBorderWidget(QWidget *parent)
    : QWidget(parent)
    , m_sizePart(sizePart(150))
    , m_colourPart(kWhiteText)
{
    resize(m_width, m_height);
    m_lineEditSaveFont = makeTextLine(this, "lineEditSaveFont");
    // It only marks the text's place: the canvas gets the mouse.
    m_lineEditSaveFont->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lineEdit = makeTextLine(this, "lineEdit");
    m_lineEdit->hide();
    // Raised so the typing line lies above the text box and takes the keys.
    m_lineEdit->raise();
    applyTextStyle();
    // Also rewrites the size part for the starting 144 px height: 150 * 144 / 288 = 75.
    setCanvasSize(m_width, m_height);
}

void DrawBorderWidget::applyTextStyle()
{
    const QString sheet = kTextStyleBase + m_sizePart + m_colourPart + kTextStyleEnd;
    m_lineEdit->setStyleSheet(sheet);
    m_lineEditSaveFont->setStyleSheet(sheet);
}

void DrawBorderWidget::setCanvasSize(int width, int height)
{
    m_width = width;
    m_height = height;
    resize(width, height);
    m_lineEdit->resize(width, height);
    m_lineEditSaveFont->resize(width, height);
    setFontSize(m_fontSize);
}

int DrawBorderWidget::shownTextSize() const
{
    // Integer arithmetic: size 150 on a 96-high canvas gives 150 * 96 / 288 = 50.
    return m_fontSize * m_height / kSizedCanvasHeight;
}

void DrawBorderWidget::setZoom(double zoom)
{
    m_zoom = zoom;
    update();
}

void DrawBorderWidget::setBrushMode(bool on)
{
    m_brushMode = on;
}

void DrawBorderWidget::setTextEditing(bool on)
{
    m_textEditing = on;
    // Repaints so picture(), which leaves the text out while editing, draws it again.
    if (!on) {
        update();
        m_lineEdit->hide();
    }
    m_lineEdit->setEnabled(on);
    m_lineEditSaveFont->setEnabled(on);
    // The typing line goes where the text box is, so the text is typed at its current place.
    m_lineEdit->move(m_lineEditSaveFont->pos());
    if (on) {
        m_lineEdit->show();
        m_lineEdit->setFocus();
    }
}

bool DrawBorderWidget::hasContent() const
{
    // A set path counts even when the image could not be read.
    return !m_imagePath.isEmpty() || !m_strokes.isEmpty() || !m_lineEdit->text().isEmpty();
}

void DrawBorderWidget::clearCanvas()
{
    m_imagePath.clear();
    m_image = QImage();
    m_strokes.clear();
    m_strokeStarted = false;
    m_lineEdit->clear();
    m_lineEdit->move(0, 0);
    update();
}

void DrawBorderWidget::undoStroke()
{
    if (!m_strokes.isEmpty())
        m_strokes.removeLast();
    update();
}

void DrawBorderWidget::toggleBackground()
{
    m_blackBackground = !m_blackBackground;
    update();
    // The text follows the background: a black background gives white text.
    setTextColour(m_blackBackground);
}

void DrawBorderWidget::setTextColour(bool white)
{
    m_colourPart = white ? kWhiteText : kBlackText;
    m_lineEdit->setStyleSheet(kTextStyleBase + m_sizePart + m_colourPart + kTextStyleEnd);
}

void DrawBorderWidget::setFontSize(int size)
{
    m_fontSize = size;
    // The style uses the scaled pixel size, not the size chosen in the box.
    m_sizePart = sizePart(shownTextSize());
    applyTextStyle();
    update();
}

void DrawBorderWidget::setImagePath(const QString &path)
{
    m_imagePath = path;
    // Read once here; a failed read leaves a null image but keeps the path.
    m_image = path.isEmpty() ? QImage() : QImageReader(path).read();
    if (!path.isEmpty() && m_image.isNull())
        qCWarning(lcUi) << "cannot read the picture" << path;
    update();
}

void DrawBorderWidget::loadPicture(int mouseType, const QString &configNumber)
{
    bool isNumber = false;
    const int number = configNumber.toInt(&isNumber);
    // Only a non-negative whole number gives a path, and it is rewritten without leading zeros:
    // "03" becomes "3".
    const QString path = isNumber && number >= 0
                             ? getCurrentPicturePath(mouseType, QString::number(number))
                             : QString();
    // The path must name an existing regular file; otherwise the canvas is cleared and turned
    // black.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        setImagePath(path);
        return;
    }
    clearCanvas();
    if (!m_blackBackground)
        toggleBackground();
}

QSize DrawBorderWidget::pictureSize() const
{
    return canvasPictureSize(QSize(m_width, m_height), m_zoom);
}

QImage DrawBorderWidget::picture() const
{
    CanvasContent content;
    content.pictureSize = pictureSize();
    content.zoom = m_zoom;
    content.blackBackground = m_blackBackground;
    content.image = m_image;
    content.strokes = m_strokes;
    // While editing, the typing line shows the text over the canvas, so the picture leaves it out.
    if (!m_textEditing)
        content.text = m_lineEdit->text();
    content.textPixelSize = shownTextSize();
    content.textBoxPosition = m_lineEditSaveFont->pos();
    return renderCanvasPicture(content);
}

bool DrawBorderWidget::saveDrawImage(const QString &filePathName)
{
    // Leaving editing first puts the typed text into picture().
    setTextEditing(false);
    qCDebug(lcUi) << "saveDrawImage filePathName" << filePathName;
    if (!hasContent() || filePathName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file; commit() replaces the target, and cancelWriting()
    // leaves an old file as it was.
    QSaveFile file(filePathName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // BMP whatever the file name's extension.
    QImageWriter writer(&file, "BMP");
    if (!writer.write(picture())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void DrawBorderWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QImage shown = picture();
    // Drawn at the picture's size times the zoom: 64 wide at zoom 6 gives 384.
    painter.drawImage(QRect(0, 0, int(shown.width() * m_zoom), int(shown.height() * m_zoom)), shown);
}

void DrawBorderWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_brushMode && event->button() == Qt::LeftButton) {
        // Each left press starts a new stroke with its first point.
        m_strokes.append(QList<QPoint>{event->pos()});
        m_strokeStarted = true;
    }
}

void DrawBorderWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_brushMode) {
        // Moves without a started stroke add nothing.
        if (m_strokeStarted) {
            m_strokes.last().append(event->pos());
            update();
        }
        return;
    }
    // The text is dragged only outside editing and only when there is text.
    if (m_textEditing || m_lineEdit->text().isEmpty())
        return;
    const QPoint pos = event->pos();
    // The point must lie one pixel inside the edges; the box is then centred on the cursor.
    if (QRect(1, 1, width() - 2, height() - 2).contains(pos)) {
        m_lineEditSaveFont->move(pos - QPoint(m_lineEditSaveFont->width() / 2,
                                              m_lineEditSaveFont->height() / 2));
        update();
    }
}

void DrawBorderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The release adds the stroke's last point and closes it.
    if (m_brushMode && event->button() == Qt::LeftButton && m_strokeStarted) {
        m_strokes.last().append(event->pos());
        m_strokeStarted = false;
        update();
    }
}
