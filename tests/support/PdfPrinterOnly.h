// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// The printer tests print into PDF files whatever printers the machine has
// set up: while this lives, the process asks a CUPS scheduler that is not
// there, with no client settings of the machine's, so Qt finds no printer
// and no default, and QtPrinter's default is its PDF output at 1200 dots per
// inch. Made before the process first looks for printers (a member of the
// test object), since the CUPS library keeps the scheduler it found.
class PdfPrinterOnly {
public:
    PdfPrinterOnly()
    {
        save("CUPS_SERVER", dir_.filePath(QStringLiteral("no-scheduler")).toLocal8Bit());
        save("CUPS_SERVERROOT", dir_.path().toLocal8Bit()); // no client.conf, no lpoptions
        save("PRINTER", {});
        save("LPDEST", {});
    }
    ~PdfPrinterOnly()
    {
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    PdfPrinterOnly(const PdfPrinterOnly&) = delete;
    PdfPrinterOnly& operator=(const PdfPrinterOnly&) = delete;

private:
    void save(const char* name, const QByteArray& value)
    {
        saved_.push_back({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QTemporaryDir dir_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};
