#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Firmware image files of the receiver-and-cable line: the raw bytes the boot
// loader writes into the mouse. Every image is checked before it is offered
// or sent.

// Largest image the boot loader takes.
constexpr int kMaxFirmwareImageSize = 0x20000;

// Whether the file name's extension (the text after its last ".") contains
// "hex" in any letter case: such a file is a text image and must never be
// written raw.
bool isTextImageName(const QString &path);

// The whole image, or nullopt (with the reason in *error when given) when
// the name is a text image's, the file cannot be opened or read completely,
// or it holds 0 or more than kMaxFirmwareImageSize bytes.
std::optional<QByteArray> loadFirmwareImage(const QString &path, QString *error = nullptr);
