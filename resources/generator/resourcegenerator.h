#pragma once

// Build-time generation of the content of the resource bundle. Each kind of
// output has one function that writes its files below the output folder and
// returns the entries the bundle lists for them; the bundle's .qrc file is
// written from all entries together.

#include <QDir>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>

#include <functional>

class QPainter;

struct ResourceEntry
{
    QString prefix; // resource prefix, e.g. "/templates"
    QString alias;  // path below the prefix
    QString file;   // the generated file, relative to the output folder
};

// The template configuration of every model:
// templates/<model>/Config0.json, listed as ":/templates/<model>/Config0.json".
// False when a file could not be written.
bool generateTemplates(const QDir &output, QList<ResourceEntry> &entries);

// The three logos of the tips widget, drawn as 60 x 60 PNG pictures:
// pictures/tips/<name>.png, listed as ":/logo_success.png",
// ":/logo_fail.png" and ":/2.png" (the neutral notice). False when a file
// could not be written.
bool generateTipsPictures(const QDir &output, QList<ResourceEntry> &entries);

// Writes an image file in the format ("PNG", "BMP"), creating its folder;
// false when it could not be written whole.
bool writeImageFile(const QImage &image, const QString &path, const char *format);

// The fixed-name pictures of the shared looks: check and radio indicators,
// spin-box arrows, slider handle, combo-box drop-down, navigation tabs,
// connection and battery icons, the loading turn, the macro mark, the
// picture editor's tool buttons, the button dialog's page frames, the logo
// and the colour-wheel ring (pictures_shell.cpp). False when a file could
// not be written.
bool generateShellPictures(const QDir &output, QList<ResourceEntry> &entries);

// A 42 x 42 tool button of the screen picture editor, normal or pressed,
// with its glyph drawn by glyph in a 42 x 42 box (pictures_shell.cpp).
QImage editorToolButton(bool pressed, const std::function<void(QPainter &)> &glyph);

// The pictures of the main settings page: the two panel frames, the screen
// switch, the picture editor's remaining tools and brightness marks
// (pictures_mainsettings.cpp).
bool generateMainSettingsPictures(const QDir &output, QList<ResourceEntry> &entries);
// Every model's mouse picture with one highlighted picture per button
// (pictures_mainsettings.cpp).
bool generateModelPictures(const QDir &output, QList<ResourceEntry> &entries);

// The pictures of the window frame: background, the four frame bands, the
// minimise and close buttons and the program icon (pictures_frame.cpp).
bool generateFramePictures(const QDir &output, QList<ResourceEntry> &entries);

// The pictures of the main window's own parts: the bottom bar's logo
// (pictures_window.cpp).
bool generateWindowPictures(const QDir &output, QList<ResourceEntry> &entries);

// The pictures of the macro tree: folder icons, the share button and the
// branch arrows (pictures_macrotree.cpp).
bool generateMacroTreePictures(const QDir &output, QList<ResourceEntry> &entries);

// The pictures of the macro page and its editor: frames, the empty-macro
// picture, row backgrounds, arrows, mouse pictures, the clear button and the
// pop-up's buttons (pictures_macroeditor.cpp).
bool generateMacroEditorPictures(const QDir &output, QList<ResourceEntry> &entries);

// The restarter's texts, language/translate.json, listed as
// ":/language/translate.json" (restartertexts.cpp). False when the file could
// not be written.
bool generateRestarterTexts(const QDir &output, QList<ResourceEntry> &entries);

// The six corners of a regular hexagon; the first corner lies at the given
// angle (0: to the right, 30: a pointy top).
QPolygonF hexagonShape(QPointF centre, qreal radius, qreal firstCornerDegrees = 0);

// A solid pen of the colour and width with round caps and joins: the
// pictures' lines.
QPen roundPen(const QColor &colour, qreal width);

// A transparent, antialiased picture of the given size, drawn by draw.
QImage renderPicture(int width, int height, const std::function<void(QPainter &)> &draw);

// Writes the picture as <folder>/<name> below the output folder and lists it
// in the bundle as ":/pictures/pictures/<name>". False when it could not be
// written.
bool addBundlePicture(const QDir &output, const QString &folder, const QString &name,
                      const QImage &image, QList<ResourceEntry> &entries);

// Writes the .qrc file that lists the entries, grouped by prefix. Every
// listed file (relative to the .qrc file's folder) first gets one fixed
// modification time, so the compiled bundle does not change from build to
// build.
bool writeResourceList(const QString &qrcPath, const QList<ResourceEntry> &entries);
