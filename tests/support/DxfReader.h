// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tests/support/ExternalTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <vector>

// Reads a DXF file with ezdxf, the way a CAD program opens it, and prints
// what it found as JSON: the version, the units, the audit's errors, what
// ezdxf's recovery (which reads a damaged file as leniently as it can) had
// to mend or could not, the layers, and each entity of the model space with its type, layer and
// points (a polyline's vertices, a line's ends, a text's insertion point).
inline const char* const ReadDxfScript = R"(
import json, sys, ezdxf
from ezdxf import recover
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
_, recovery = recover.readfile(sys.argv[1])
found = {
    "version": doc.dxfversion,
    "insunits": doc.header.get("$INSUNITS"),
    "measurement": doc.header.get("$MEASUREMENT"),
    "errors": [str(e.message) for e in auditor.errors],
    "mended": [str(e.message) for e in recovery.fixes + recovery.errors],
    "layers": [layer.dxf.name for layer in doc.layers],
    "entities": [],
}
for e in doc.modelspace():
    entity = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxftype() == "LWPOLYLINE":
        entity["closed"] = e.closed
        entity["points"] = [[x, y] for x, y in e.get_points("xy")]
    elif e.dxftype() == "LINE":
        entity["points"] = [[e.dxf.start.x, e.dxf.start.y], [e.dxf.end.x, e.dxf.end.y]]
    elif e.dxftype() == "TEXT":
        entity["text"] = e.plain_text()
        entity["points"] = [[e.dxf.insert.x, e.dxf.insert.y]]
    found["entities"].append(entity)
print(json.dumps(found))
)";

// What ezdxf found in `file`, or an empty object when it could not read it
// (`run` then tells why).
inline QJsonObject ReadDxf(const QString& file, ToolRun* run = nullptr)
{
    const ToolRun read = RunTool(DebianPython(), {"-", file}, ReadDxfScript);
    if (run)
        *run = read;
    return read.ok ? QJsonDocument::fromJson(read.out).object() : QJsonObject();
}

// The points of an entity as ReadDxf gives them.
inline std::vector<QPointF> DxfPoints(const QJsonValue& value)
{
    std::vector<QPointF> list;
    for (const QJsonValue& point : value.toArray())
        list.emplace_back(point[0].toDouble(), point[1].toDouble());
    return list;
}
