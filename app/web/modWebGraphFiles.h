#pragma once

// The graph files of the web viewer: one per built-in graph of a published
// sensor ("graph_" + lower-case SensorID + "_" + n + ".xml") and one per
// published custom graph ("graph_" + lower-case GraphItemID + ".xml"). They
// describe the page (time axis, graphs, channels, published base lines);
// no data is loaded for them. Failures go to the debug log.

#include <QString>

class clsGraphFrame;
class clsGraphItem;
class clsSensor;

void myCreateXml_SensorGraph(clsSensor &objSensor, qint32 lngNum);
void myCreateXml_CustomGraph(clsGraphItem &objGraphItem);

// The body of a graph file ("<graph_frame>" to "</graph_frame>").
QString myXmlGraphFrame(int nLevel, const clsGraphFrame &objGraphFrame);
// The same appended to `out`.
void myAppendXmlGraphFrame(QString &out, int nLevel, const clsGraphFrame &objGraphFrame);
