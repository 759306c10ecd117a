// Reading a DimLine "Object" element back: on a photograph (its nodes looked up in the
// photograph's list 1 and its partner) and on a plan. The caller owns and appends the line.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class DimLine;
class Manag;
class ManagList;
class ManagPlan;

// A line of `photo`, or null when an end cannot be found. Stored photograph numbers go
// through the photo set's translation of the last sort.
std::unique_ptr<DimLine> ReadDimLineOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& element, Manag& photo,
                                            const ManagList& photos);

// A line of `plan` (the caller picks the plan by the element's orientNumber, 1 when absent),
// or null when an end cannot be found. With `photos`, the stored photograph numbers of the
// ends (pages and mono photographs) go through that set's translation of the last sort.
std::unique_ptr<DimLine> ReadDimLineOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& element, ManagPlan& plan,
                                           const ManagList* photos = nullptr);
