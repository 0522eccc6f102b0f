// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QtEndian>

// Catalogue files put together byte by byte, as another copy of the program
// would have left them, without going through the catalogue component.

// The 500-byte header: key at 0 with keySize 21, no free slot.
inline QByteArray CatalogueHeader(int32_t dataSize, int32_t count, int32_t slotCount)
{
    QByteArray header(500, '\0');
    const int32_t fields[] = {-1, 0, 0, dataSize, 21, count, slotCount, -1};
    for (int i = 0; i < 8; ++i)
        qToLittleEndian(fields[i], header.data() + 4 * i);
    return header;
}

// One slot of `dataSize` bytes of `fill`, its key at offset 0.
inline QByteArray CatalogueSlot(int32_t dataSize, const QString& key, char fill = '\0')
{
    QByteArray slot(dataSize, fill);
    slot[0] = char(key.size());
    slot.replace(1, key.size(), key.toLatin1());
    return slot;
}

// A 268-byte design with its name, the seven slider positions and its
// first description line.
inline QByteArray DesignSlot(const QString& name, const Sliders& s, const QString& description = {})
{
    QByteArray slot = CatalogueSlot(268, name);
    slot[21] = char(description.size());
    slot.replace(22, description.size(), description.toLatin1());
    int offset = 188;
    for (int32_t position : TrackBarOrder(s)) {
        qToLittleEndian(position, slot.data() + offset);
        offset += 4;
    }
    return slot;
}

inline void WriteCatalogue(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
