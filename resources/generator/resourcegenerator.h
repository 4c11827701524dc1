#pragma once

// Build-time generation of the content of the resource bundle. Each kind of
// output has one function that writes its files below the output folder and
// returns the entries the bundle lists for them; the bundle's .qrc file is
// written from all entries together.

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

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

// Writes the .qrc file that lists the entries, grouped by prefix.
bool writeResourceList(const QString &qrcPath, const QList<ResourceEntry> &entries);
