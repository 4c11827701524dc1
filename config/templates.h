#pragma once

#include <QString>

// Content that ships in the resource bundle and is copied into the data root
// where it is missing. The installed copies are the program's, not the
// user's: one that a start ended while writing (an empty file, or a
// template that does not parse as a JSON object) is installed again, and
// the temporary files such a start left beside it are removed; a sound copy
// is kept as it is, whatever it holds. The template configuration
// (configuration 0) of every model ships under
// ":/templates/<model>/Config0.json" and goes to the model's OriginalFile
// folder.

// How an installed copy is judged sound.
enum class InstalledCopy {
    NotEmpty,   // any content
    JsonObject, // a JSON object (the templates)
};

// Copies one file of the resource bundle to the target where the target is
// missing or a damaged copy (atomically, its folder made), after removing
// the temporary files of an earlier install of it. True when the target is
// there afterwards. A sound copy, and anything at the target that is not a
// regular file, is left as it is.
bool installBundledFile(const QString &resourcePath, const QString &target,
                        InstalledCopy kind = InstalledCopy::NotEmpty);

// The resource path of a model's template.
QString templateResourcePath(int mouseType);

// Copies every missing template into the data root (each copy written
// atomically). True when the template of every model is present afterwards.
bool installTemplates();

// The restarter's texts ship as ":/language/translate.json" and are copied
// to getTranslateJsonFilePath() where missing or empty; any other file there
// is kept. True when the file is present afterwards.
inline constexpr const char *kTranslateJsonResource = ":/language/translate.json";
bool installTranslateFile();
