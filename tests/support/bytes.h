#pragma once

// Byte helpers for tests: device buffers as QByteArray and back.

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstddef>

// The bytes of a buffer.
inline QByteArray bytesOf(const quint8 *data, int length)
{
    return QByteArray(reinterpret_cast<const char *>(data), length);
}

template<std::size_t Size>
QByteArray bytesOf(const std::array<quint8, Size> &bytes)
{
    return bytesOf(bytes.data(), int(Size));
}

// The same as lower-case hexadecimal text.
inline QByteArray hexOf(const quint8 *data, int length)
{
    return bytesOf(data, length).toHex();
}

template<std::size_t Size>
QByteArray hexOf(const std::array<quint8, Size> &bytes)
{
    return bytesOf(bytes).toHex();
}

// A byte array's content as the buffer the device functions take.
inline const quint8 *asBytes(const QByteArray &bytes)
{
    return reinterpret_cast<const quint8 *>(bytes.constData());
}
