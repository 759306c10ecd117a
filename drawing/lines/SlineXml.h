// Reading stored lines back: "Sline" on a plan, "SlineHide" on a photograph. The caller owns and keeps the line.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class ManagList;
class ManagPlan;
class Sline;
class SlineHide;

// A line of `plan`, its ends bound to the plan's own nodes, or null without "vecBeg" or
// "vecEnd" or with an end that is not a finite point. A line marked as modified binds
// nothing and keeps no node numbers: it never follows nodes again. Missing values keep
// the settings of a new line.
std::unique_ptr<Sline> ReadSline(const XmlDoc& doc, const XmlDoc::LineRange& element, ManagPlan& plan,
                                 const ManagList* photos);

// A hidden line of a photograph, or null as for ReadSline. Its ends keep their stored node
// ids but follow no node.
std::unique_ptr<SlineHide> ReadSlineHide(const XmlDoc& doc, const XmlDoc::LineRange& element);
