// Reading a MyText "Object" element back (the label writes itself, MyText::WriteXml). The
// caller owns and appends the label.
#pragma once

#include <memory>

#include "model/xml/XmlDoc.h"

class ManagList;
class ManagPlan;
class MyText;

// The project version of files that stored the text size instead of its em scale.
inline constexpr int kUnversionedProject = -1;

// A label, or null when "str", "shHeight", "iRadio" or "colref" is missing. `progVersion`
// is the version of the file read (its stored sizes are scaled by 0.0625 when it has
// none). With `plan` the bound points find their nodes there (stored photograph numbers
// through `photos`' translation of the last sort); without, nothing is bound (a
// photograph's label).
std::unique_ptr<MyText> ReadMyText(const XmlDoc& doc, const XmlDoc::LineRange& element, int progVersion,
                                   ManagPlan* plan = nullptr, const ManagList* photos = nullptr);

// The measuring object a stored label belongs to; 1 when it does not say.
int StoredTextPlan(const XmlDoc& doc, const XmlDoc::LineRange& element);
