#pragma once

#include <QString>

// The template configuration (configuration 0) of every model ships in the
// resource bundle under ":/templates/<model>/Config0.json" and is copied into
// the model's OriginalFile folder of the data root where it is missing. An
// existing template is never overwritten.

// Copies one file of the resource bundle to the target where the target is
// missing (atomically, its folder made). True when the target is there
// afterwards; an existing file is never replaced.
bool installBundledFile(const QString &resourcePath, const QString &target);

// The resource path of a model's template.
QString templateResourcePath(int mouseType);

// Copies every missing template into the data root (each copy written
// atomically). True when the template of every model is present afterwards.
bool installTemplates();
