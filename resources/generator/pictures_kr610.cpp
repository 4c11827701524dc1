/*
 * Draws the factory screen picture of each KR610-line model and writes it as a BMP.
 * drawScreenPicture paints white on a black 32-bit canvas: the kMouse outline at the left, the
 * model name in the kGlyphs font at double size, and a bar under the name. It then thresholds that
 * canvas into a one-bit image. generateKr610ScreenPictures walks the model table, draws and writes
 * one file per matching model, and lists only the files that were actually written.
 */
#include "pictures_kr610.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/modeltable.h"

#include <QImage>
#include <QPainter>

#include <array>

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 32;

// A 5 x 7 pixel font for the characters of the model names, one text of
// seven rows per glyph ('#' lit).
struct Glyph
{
    char character;
    std::array<const char *, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Each font pixel becomes a 2 x 2 block, so a glyph covers 10 x 14 pixels, and with the 2-pixel
// gap every character takes 12 pixels across.
constexpr int kScale = 2;
constexpr int kGlyphGap = 2;

const Glyph *glyphOf(char character)
{
    for (const Glyph &glyph : kGlyphs) {
        if (glyph.character == character)
            return &glyph;
    }
    // Characters missing from kGlyphs, such as '5' or any lower-case letter, get null; drawText
    // then leaves an empty cell of full width.
    return nullptr;
}

int textWidth(const QString &text)
{
    // The gap only falls between characters, hence the final subtraction: "KR610" gives 5 x 12 - 2
    // = 58 pixels.
    return text.size() * (kGlyphWidth * kScale + kGlyphGap) - kGlyphGap;
}

void drawText(QPainter &painter, const QString &text, int left, int top)
{
    int x = left;
    for (const QChar character : text) {
        if (const Glyph *glyph = glyphOf(character.toLatin1())) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int column = 0; column < kGlyphWidth; ++column) {
                    if (glyph->rows[size_t(row)][column] == '#')
                        painter.fillRect(x + column * kScale, top + row * kScale, kScale, kScale,
                                         Qt::white);
                }
            }
        }
        // Advances even past a character without a glyph, so the drawn width always matches what
        // textWidth computed.
        x += kGlyphWidth * kScale + kGlyphGap;
    }
}

// A mouse seen from above: the body, the split between the two buttons and
// the wheel.
constexpr std::array<const char *, 24> kMouse = {
    "....#######....", "..##...#...##..", ".#.....#.....#.", "#.....###.....#",
    "#.....###.....#", "#.....###.....#", "#......#......#", "#......#......#",
    "###############", "#.............#", "#.............#", "#.............#",
    "#.............#", "#.............#", "#.............#", "#.............#",
    "#.............#", "#.............#", "#.............#", ".#...........#.",
    ".#...........#.", "..#.........#..", "...##.....##...", ".....#####.....",
};

void drawMouse(QPainter &painter, int left, int top)
{
    for (size_t row = 0; row < kMouse.size(); ++row) {
        // A row ends at its string terminator, so each row is exactly as wide as its text.
        for (int column = 0; kMouse[row][column] != '\0'; ++column) {
            if (kMouse[row][column] == '#')
                painter.fillRect(left + column, top + int(row), 1, 1, Qt::white);
        }
    }
}

// The screen picture of a model: the mouse on the left, the model name in
// large letters and a bar under it.
QImage drawScreenPicture(const QString &modelName)
{
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawMouse(painter, 6, 4);
    // Centres the name in the 98 pixels right of the mouse area: for 58 pixels, 30 + (128 - 30 -
    // 58) / 2 = 50. The glyphs, 14 high from y 6, end at y 19, leaving a gap above the bar at y 25
    // and 26.
    const int textLeft = 30 + (kWidth - 30 - textWidth(modelName)) / 2;
    drawText(painter, modelName, textLeft, 6);
    painter.fillRect(textLeft, 25, textWidth(modelName), 2, Qt::white);
    // Painting is ended before the canvas is read pixel by pixel below.
    painter.end();

    // One bit per pixel: index 0 lit (white), index 1 dark.
    QImage picture(kWidth, kHeight, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // With antialiasing off the canvas holds only black and white, so the 127 threshold maps each
    // pixel cleanly to index 0 or 1.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, qGray(canvas.pixel(x, y)) > 127 ? 0 : 1);
    }
    return picture;
}

} // namespace

bool generateKr610ScreenPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = true;
    for (const ModelInfo &model : modelTable()) {
        if (model.line != ModelLine::KR610)
            continue;
        // The alias listed under "/factorypictures" is "<folder>/drawImage.BMP"; the file goes to
        // that same path under pictures/screen.
        const QString alias = model.folderName() + QStringLiteral("/drawImage.BMP");
        const QString relative = QStringLiteral("pictures/screen/") + alias;
        const QImage picture = drawScreenPicture(QString::fromLatin1(model.modelName));
        // A failed write marks the run as failed, but the remaining models are still drawn; the
        // failed file gets no entry.
        if (!writeImageFile(picture, output.filePath(relative), "BMP")) {
            ok = false;
            continue;
        }
        entries.append(ResourceEntry{QStringLiteral("/factorypictures"), alias, relative});
    }
    return ok;
}
