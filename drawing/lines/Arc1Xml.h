// Reading an Arc1 "Object" element back from a plan's stored drawing. The caller owns the
// arc and puts it on the plan of its orientNumber.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class Arc1;

// The arc of the element, or null when a required value (colour, width, centre, radius,
// angles) is missing or not a finite number, or an angle lies beyond the float range. Without bStrel the arc is plain and its width
// the stored one cut to its integer part.
std::unique_ptr<Arc1> ReadArc1Xml(const XmlDoc& doc, const XmlDoc::LineRange& object);
