// The measuring object a stored plan object names, read before the object itself so that
// only that plan reads it (and binds its nodes in its own point list).
#pragma once

#include "model/xml/XmlDoc.h"

// The object's orientNumber; 1 (plan 1) when the element is missing or not a finite
// number. A value out of the int range saturates and so names no plan.
int StoredOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object);
