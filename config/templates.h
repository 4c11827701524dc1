#pragma once

#include <QString>

// Content that ships in the resource bundle and is copied into the data root
// where it is missing; nothing the user has is overwritten. The template
// configuration (configuration 0) of every model ships under
// ":/templates/<model>/Config0.json" and goes to the model's OriginalFile
// folder.

// Copies one file of the resource bundle to the target where the target is
// missing (atomically, its folder made). True when the target is there
// afterwards; an existing file is never replaced.
bool installBundledFile(const QString &resourcePath, const QString &target);

// The resource path of a model's template.
QString templateResourcePath(int mouseType);

// Copies every missing template into the data root (each copy written
// atomically). True when the template of every model is present afterwards.
bool installTemplates();

// The restarter's texts ship as ":/language/translate.json" and are copied
// to getTranslateJsonFilePath() where missing; an existing file is kept.
// True when the file is present afterwards.
inline constexpr const char *kTranslateJsonResource = ":/language/translate.json";
bool installTranslateFile();
