// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/DxfExport.h"

#include "platform/Ansi.h"
#include "printing/ExportDrawing.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <cctype>
#include <charconv>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string OutlineLayer = "OUTLINE";
const std::string CentreLineLayer = "CENTRELINE";
const std::string DescriptionLayer = "DESCRIPTION";
const std::string TextStyle = "Standard";

// AutoCAD's colour numbers: 7 is black on a white sheet and white on a dark
// screen.
constexpr int Red = 1;
constexpr int Foreground = 7;

// $INSUNITS 4 and $MEASUREMENT 1: the drawing's unit is the millimetre.
constexpr int Millimetres = 4;
constexpr int Metric = 1;

// CAD programs take a text's height as the height of its capitals, about
// 0.73 of the em size that the other exports give.
constexpr double CapitalsPerEm = 0.73;

// dxflib's file writer writes straight to a file; this one keeps the groups
// in memory instead, so that the file is written as a whole or not at all.
// The base class's own stream is never opened.
class DxfBuffer : public DL_WriterA {
public:
    DxfBuffer() : DL_WriterA("", DL_VERSION_2000) {}

    void dxfReal(int gc, double value) const override { group(gc, real(value)); }
    void dxfInt(int gc, int value) const override { group(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, unsigned(value), 16).ptr;
        std::string hex(digits, end);
        for (char& c : hex)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        group(gc, hex);
    }
    void dxfString(int gc, const char* value) const override { group(gc, value); }
    void dxfString(int gc, const std::string& value) const override { group(gc, value); }

    // Gives each object written since `objectsStart` its owner (group 330
    // right after its handle): the dictionary that lists it, or none (0) for
    // the root dictionary. dxflib writes the objects without owners, which
    // a CAD program then has to mend.
    void ownObjects(size_t objectsStart)
    {
        std::map<std::string, std::string> owners;
        std::string handle;
        for (size_t i = objectsStart; i < groups_.size(); ++i) {
            const auto& [code, value] = groups_[i];
            if (code == 0)
                handle.clear();
            else if (code == 5)
                handle = value;
            else if ((code == 350 || code == 360) && !handle.empty())
                owners.emplace(value, handle);
        }
        for (size_t i = objectsStart; i < groups_.size(); ++i) {
            if (groups_[i].first == 5 && i > 0 && groups_[i - 1].first == 0) {
                const auto owner = owners.find(groups_[i].second);
                groups_.insert(groups_.begin() + long(i) + 1, {330, owner == owners.end() ? "0" : owner->second});
            }
        }
    }
    size_t size() const { return groups_.size(); }

    QByteArray bytes() const
    {
        std::string text;
        for (const auto& [gc, value] : groups_) {
            const std::string code = std::to_string(gc);
            text += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + '\n' + value + '\n';
        }
        return QByteArray::fromStdString(text);
    }

private:
    void group(int gc, const std::string& value) const { groups_.emplace_back(gc, value); }

    // The shortest decimal that reads back as the same double, always with
    // a decimal point and never with an exponent, whatever the locale.
    static std::string real(double value)
    {
        char digits[400];
        const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
        std::string text(digits, end);
        if (text.find('.') == std::string::npos)
            text += ".0";
        return text;
    }

    mutable std::vector<std::pair<int, std::string>> groups_;
};

// A text in Windows-1252, the code page the header declares and the one
// the catalogue keeps descriptions in. "%%" starts a control code ("%%d" is
// a degree sign), so a '%' that another follows is written as the code for
// a percent sign, "%%%".
std::string dxfText(const QString& text)
{
    const std::string bytes = ansi::fromQString(text);
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 1 < bytes.size() && bytes[i + 1] == '%')
            out += "%%%";
        else
            out += bytes[i];
    }
    return out;
}

DL_Attributes onLayer(const std::string& layer)
{
    return DL_Attributes(layer, 256 /* by layer */, -1 /* by layer */, "BYLAYER", 1.0);
}

void writeHeader(DL_Dxf& dxf, DxfBuffer& dw, const ExportDrawing& drawing)
{
    dxf.writeHeader(dw);
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_1252");
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, Millimetres);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, Metric);
    // The board's extent, for a CAD program's "zoom to extents".
    const ExportDrawing::Extent board = drawing.bounds();
    dw.dxfString(9, "$EXTMIN");
    dw.dxfReal(10, board.left);
    dw.dxfReal(20, board.bottom);
    dw.dxfReal(30, 0.0);
    dw.dxfString(9, "$EXTMAX");
    dw.dxfReal(10, board.right);
    dw.dxfReal(20, board.top);
    dw.dxfReal(30, 0.0);
    dw.sectionEnd();
}

void writeTables(DL_Dxf& dxf, DxfBuffer& dw)
{
    dw.sectionTables();
    dxf.writeVPort(dw);

    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();

    dw.tableLayers(4);
    const auto layer = [&](const std::string& name, int colour) {
        dxf.writeLayer(dw, DL_LayerData(name, 0), DL_Attributes("", colour, -3 /* default width */, "CONTINUOUS", 1.0));
    };
    layer("0", Foreground);
    layer(OutlineLayer, Foreground);
    layer(CentreLineLayer, Red);
    layer(DescriptionLayer, Foreground);
    dw.tableEnd();

    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData(TextStyle, 0, 0.0, 1.0, 0.0, 0, ExportDrawing::TextSizeMm, "txt", ""));
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, DxfBuffer& dw)
{
    dw.sectionBlocks();
    for (const std::string name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, name);
    }
    dw.sectionEnd();
}

void writeEntities(DL_Dxf& dxf, DxfBuffer& dw, const ExportDrawing& drawing)
{
    dw.sectionEntities();

    const std::vector<QPointF> polygon = drawing.polygon(DxfExport::ToleranceMm);
    dxf.writePolyline(dw, DL_PolylineData(int(polygon.size()), 0, 0, 1 /* closed */), onLayer(OutlineLayer));
    for (const QPointF& vertex : polygon)
        dxf.writeVertex(dw, DL_VertexData(vertex.x(), vertex.y(), 0.0));
    dxf.writePolylineEnd(dw);

    const QLineF centre = drawing.centreLine();
    dxf.writeLine(dw, DL_LineData(centre.x1(), centre.y1(), 0.0, centre.x2(), centre.y2(), 0.0),
                  onLayer(CentreLineLayer));

    for (const ExportDrawing::TextLine& line : drawing.descriptionLines()) {
        const double x = line.baseline.x(), y = line.baseline.y();
        dxf.writeText(dw,
                      DL_TextData(x, y, 0.0, x, y, 0.0, ExportDrawing::TextSizeMm * CapitalsPerEm, 1.0, 0, 0 /* left */,
                                  0 /* on the baseline */, dxfText(line.text), TextStyle, 0.0),
                      onLayer(DescriptionLayer));
    }
    dw.sectionEnd();
}

} // namespace

QByteArray DxfExport::encode(const ExportDrawing& drawing)
{
    DL_Dxf dxf;
    DxfBuffer dw;
    writeHeader(dxf, dw, drawing);
    writeTables(dxf, dw);
    writeBlocks(dxf, dw);
    writeEntities(dxf, dw, drawing);
    const size_t objects = dw.size();
    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.ownObjects(objects);
    dw.dxfEOF();
    return dw.bytes();
}
